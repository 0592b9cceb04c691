#pragma once
// What a deferred action (a tween, a timed call, a sequence) depends on:
// objects and components it will touch. It holds ids, never pointers, and the
// action is skipped once any of them is gone.
#include <cstdint>
#include <vector>

#include "platform/scene/GameObject.h"

namespace eng {

class Guard {
 public:
  Guard() = default;
  template <class... D>
  explicit Guard(const D&... deps) {
    (add(deps), ...);
  }

  /// An object: gone once destroyed.
  void add(const GameObject& o) { deps_.push_back({o.id(), 0, nullptr}); }
  /// This very component: gone once removed or its object destroyed.
  void add(const Component& c) { deps_.push_back({c.gameObject().id(), c.serial(), nullptr}); }
  /// Whatever the reference resolves to: gone once it reads null (an unset reference counts as gone).
  template <class T>
  void add(const Ref<T>& r) {
    if constexpr (std::is_same_v<T, GameObject>) deps_.push_back({r.id(), 0, nullptr});
    else deps_.push_back({r.id(), 0, [](const GameObject& o) { return o.get<T>() != nullptr; }});
  }
  /// Every dependency of `other`.
  void add(const Guard& other) { deps_.insert(deps_.end(), other.deps_.begin(), other.deps_.end()); }

  /// Whether every dependency is still there (true when there are none).
  bool alive() const { return firstGone() == npos; }
  /// The place (in the order added) of the first dependency that is gone, or npos.
  size_t firstGone() const;
  size_t size() const { return deps_.size(); }
  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  struct Dep {
    uint64_t object;
    uint64_t component;                 // a component's serial, or 0
    bool (*present)(const GameObject&);  // the component type a reference asks for, or null
  };
  std::vector<Dep> deps_;
};

}  // namespace eng
