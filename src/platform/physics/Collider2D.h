#pragma once
// Base of the 2D colliders. Pointer routing hit-tests colliders geometrically
// (overlapPoint), so a collider works for taps with or without physics.
#include "platform/scene/Component.h"

namespace eng {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on) { trigger_ = on; }
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o) { offset_ = o; }
  /// Whether a world point lies inside the collider.
  virtual bool overlapPoint(Vec2 world) const = 0;
  /// The rigid body on this object or an ancestor, or null.
  Rigidbody2D* attachedRigidbody() const;

 protected:
  bool trigger_ = false;
  Vec2 offset_;
};

}  // namespace eng
