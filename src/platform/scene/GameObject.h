#pragma once
// An object of a scene: a name, a tag, an active flag, a place in the
// hierarchy, a 2D transform and the components on it. Created and destroyed
// only through the World, which owns it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace eng {

class World;

class GameObject {
 public:
  GameObject(World& world, uint64_t id, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  uint64_t id() const { return id_; }
  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return active_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const;
  /// Shows or hides; components hear onEnable/onDisable when the effective state changes.
  void setActive(bool on);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  /// The child at `index`, or null when out of range.
  GameObject* child(size_t index) const;
  /// Re-parents (null: a root object), keeping the world position, rotation and scale when asked.
  void setParent(GameObject* parent, bool keepWorld = true);
  /// A descendant by names joined with '/', relative to this object.
  GameObject* find(std::string_view path) const;
  /// Names from the root to this object joined with '/'.
  std::string path() const;

  // Transform. Rotation in degrees, counter-clockwise.
  Vec2 localPosition() const { return localPos_; }
  void setLocalPosition(Vec2 p) { localPos_ = p; }
  float localRotation() const { return localRot_; }
  void setLocalRotation(float degrees) { localRot_ = degrees; }
  Vec2 localScale() const { return localScale_; }
  void setLocalScale(Vec2 s) { localScale_ = s; }
  Vec2 position() const;
  void setPosition(Vec2 world);
  float rotation() const;
  void setRotation(float degrees);
  /// Scale in the world: the product of the scales up the hierarchy.
  Vec2 lossyScale() const;
  Vec2 transformPoint(Vec2 local) const;
  Vec2 inverseTransformPoint(Vec2 world) const;

  /// First component of type T (or derived from it), or null.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// Component of type T here or on the nearest ancestor.
  template <class T>
  T* getInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->get<T>()) return t;
    return nullptr;
  }
  /// Adds a component; it wakes now (when the object is active) and starts on the next frame.
  template <class T, class... Args>
  T* add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    addComponent(std::move(c));
    return raw;
  }
  Component* addComponent(std::unique_ptr<Component> c, bool wake = true);
  /// Disables the component now and removes it at the end of the frame.
  void removeComponent(Component* c);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Marked for destruction: gone at the end of the frame.
  bool isDestroyed() const { return destroyed_; }
  /// Kept alive across scene loads.
  bool persistent() const { return persistent_; }
  /// Wakes and enables the components of a freshly built active subtree (loader only).
  void wakeComponents();

 private:
  friend class World;
  void propagateActive(bool wasActive);

  World* world_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec2 localPos_;
  float localRot_ = 0.0f;
  Vec2 localScale_{1.0f, 1.0f};
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Ref<T>::Ref(const GameObject* object) : id_(object ? object->id() : 0) {}

template <class T>
T* Ref<T>::get() const {
  GameObject* o = resolveObject(id_);
  if constexpr (std::is_same_v<T, GameObject>) {
    return o;
  } else {
    return o ? o->get<T>() : nullptr;
  }
}

}  // namespace eng
