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

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const GameObject* object);  // NOLINT: implicit on purpose, like a pointer
  Ref(const GameObject& object) : Ref(&object) {}

  /// The target, or null when unset or destroyed. Valid until the end of the frame.
  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  uint64_t id() const { return id_; }
  void setId(uint64_t id) { id_ = id; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }

 private:
  uint64_t id_ = 0;
};

}  // namespace eng
