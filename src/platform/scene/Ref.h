#pragma once
// A reference to an object (or one of its components) that cannot dangle:
// it holds the object's id, which is never reused, and resolves to null once
// the object has been destroyed.
#include <cstddef>
#include <cstdint>

namespace eng {

class GameObject;

/// Resolves an id to a live object; null when the object is gone or marked for destruction.
GameObject* resolveObject(uint64_t id);
/// The fault of following a reference that reads null (platform/core/Fault.h).
void nullReferenceFollowed(uint64_t id);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const GameObject* object);  // NOLINT: implicit on purpose, like a pointer
  Ref(const GameObject& object) : Ref(&object) {}

  /// The target, or null when unset or destroyed. Valid until the end of the frame.
  T* get() const;
  /// The target, which must be there: following a reference that reads null is a fault.
  T* operator->() const { return followed(); }
  T& operator*() const { return *followed(); }
  explicit operator bool() const { return get() != nullptr; }
  uint64_t id() const { return id_; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }

 private:
  T* followed() const {
    T* target = get();
    if (!target) nullReferenceFollowed(id_);
    return target;
  }

  uint64_t id_ = 0;
};

}  // namespace eng
