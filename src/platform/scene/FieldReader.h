#pragma once
// How a component reads its editor-set fields from a scene file entry,
// without seeing the file format. Every problem is a console error naming the
// file, the object path, the component and the field; the field keeps its
// default and loading goes on.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace eng {

class Engine;
struct SpriteAsset;
struct LoadContext;

class FieldReader {
 public:
  /// `entry` is the component's JSON object; engine-internal.
  FieldReader(const void* entry, LoadContext& context, GameObject& owner, std::string_view type);

  bool has(std::string_view name) const;
  void read(std::string_view name, float& value);
  void read(std::string_view name, int& value);
  void read(std::string_view name, bool& value);
  void read(std::string_view name, std::string& value);
  void read(std::string_view name, Vec2& value);
  void read(std::string_view name, Color& value);
  void read(std::string_view name, std::vector<float>& values);
  void read(std::string_view name, std::vector<int>& values);
  void read(std::string_view name, std::vector<std::string>& values);
  void read(std::string_view name, AudioClip& clip);
  void read(std::string_view name, std::vector<AudioClip>& clips);
  void read(std::string_view name, const SpriteAsset*& sprite);
  void read(std::string_view name, std::vector<const SpriteAsset*>& sprites);

  /// An object (or a component on it) by name or path; resolved once the whole scene exists.
  template <class T>
  void read(std::string_view name, Ref<T>& ref) {
    readRef(name, [&ref](GameObject* o) { ref = Ref<T>(o); }, checker<T>());
  }
  template <class T>
  void read(std::string_view name, std::vector<Ref<T>>& refs) {
    readRefs(
        name, [&refs](size_t n) { refs.assign(n, Ref<T>()); }, [&refs](size_t i, GameObject* o) { refs[i] = Ref<T>(o); },
        checker<T>());
  }

  /// The engine the scene is loaded into.
  Engine& engine() const;
  /// Reports a problem with this component's entry.
  void error(std::string_view message) const;
  /// Keys of the entry that no read asked for.
  std::vector<std::string> unreadKeys() const;

 private:
  template <class T>
  static std::function<bool(GameObject*)> checker() {
    if constexpr (std::is_same_v<T, GameObject>) return [](GameObject*) { return true; };
    else return [](GameObject* o) { return o->get<T>() != nullptr; };
  }
  void readRef(std::string_view name, std::function<void(GameObject*)> assign, std::function<bool(GameObject*)> check);
  void readRefs(std::string_view name, std::function<void(size_t)> resize,
                std::function<void(size_t, GameObject*)> assign, std::function<bool(GameObject*)> check);
  const void* value(std::string_view name);

  const void* entry_;
  LoadContext& context_;
  GameObject& owner_;
  std::string type_;
  std::vector<std::string> read_;
};

}  // namespace eng
