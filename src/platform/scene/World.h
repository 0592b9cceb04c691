#pragma once
// Owns every object of the running game and drives the component lifecycle.
// Tree changes asked for during a frame (destroys, component removals) are
// applied at its end, so nothing disappears under a running callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/GameObject.h"

namespace eng {

class Engine;

class World {
 public:
  explicit World(Engine* engine = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() const { return *engine_; }
  bool hasEngine() const { return engine_ != nullptr; }

  /// Creates an active object, as a root or under `parent`, at local origin.
  GameObject& create(std::string name, GameObject* parent = nullptr);
  /// Marks the object and its descendants; they go at the end of the frame.
  void destroy(GameObject& object);
  /// Keeps a root object alive across scene loads (re-parented to the root first).
  void keepAcrossLoads(GameObject& object);

  /// By name (first match in hierarchy order) or by names from a root joined with '/'.
  GameObject* find(std::string_view nameOrPath) const;
  std::vector<GameObject*> findAllByName(std::string_view name) const;
  std::vector<GameObject*> findAllByTag(std::string_view tag) const;
  /// The first component of type T in hierarchy order, as a reference to keep; reads null when there is none.
  template <class T>
  Ref<T> findComponent() const {
    Ref<T> found;
    forEach([&found](GameObject& o) {
      if (!found.id() && o.get<T>()) found = Ref<T>(o);
    });
    return found;
  }
  const std::vector<GameObject*>& roots() const { return roots_; }
  /// Calls fn for every live object in hierarchy order (parents before children).
  void forEach(const std::function<void(GameObject&)>& fn) const;

  // Frame phases, in the order the app calls them.
  void startPending();
  /// Starts a scene loaded at the end of this frame at once, so nothing sees it unstarted before its first frame.
  void startLoaded();
  void fixedUpdate(float dt);
  void update(float dt);
  void lateUpdate(float dt);
  /// Applies destroys and removals, then returns.
  void endOfFrame();
  /// Destroys every object not kept across loads, at once (between frames only).
  void clearScene();
  /// Destroys everything at once (shutdown).
  void clearAll();

  uint64_t frame() const { return frame_; }
  void setFrame(uint64_t f) { frame_ = f; }

 private:
  friend class GameObject;
  void attachRoot(GameObject* o);
  void detachRoot(GameObject* o);
  std::vector<Component*> activeComponents() const;
  /// Starts every active component added before frame `before` and not started yet.
  void startAddedBefore(uint64_t before);
  void destroyNow(GameObject* o);
  /// Destroys every root (but those kept across loads, when asked) at once.
  void destroyRootsNow(bool keepPersistent);

  Engine* engine_;
  std::unordered_map<uint64_t, std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> pendingDestroy_;
  bool removalsPending_ = false;
  uint64_t frame_ = 0;
};

}  // namespace eng
