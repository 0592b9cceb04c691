#pragma once
// Base of the 2D colliders. Pointer routing hit-tests colliders geometrically
// (overlapPoint), so a collider works for taps with or without physics.
//
// In the physics world a collider becomes a fixture on the body of the nearest
// Rigidbody2D on its object or an ancestor, or on a static body of its own when
// there is none. It follows its object's lossy scale. Disabling or removing it,
// hiding or destroying its object ends its contacts at once and silently: no
// exit is sent for them.
#include "platform/scene/Component.h"

namespace eng {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  /// The outline in the object's own frame and units, before the object's scale.
  struct Outline {
    enum class Kind { None, Box, Circle };
    Kind kind = Kind::None;
    Vec2 center;
    Vec2 size;         // boxes
    float radius = 0;  // circles
  };

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on) { trigger_ = on; }
  /// Colliders sharing a group above 0 never touch each other (0: no group).
  int noContactGroup() const { return noContactGroup_; }
  void setNoContactGroup(int g) { noContactGroup_ = g; }
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o) { offset_ = o; }
  /// Whether a world point lies inside the collider.
  virtual bool overlapPoint(Vec2 world) const = 0;
  /// The outline the physics world builds its shape from; None keeps it out of the world (pointer hits only).
  virtual Outline outline() const { return {}; }
  /// The enabled rigid body on this object or an ancestor, or null.
  Rigidbody2D* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  /// Reads "offset", "isTrigger" and "noContactGroup".
  void readColliderFields(FieldReader& f);

  bool trigger_ = false;
  int noContactGroup_ = 0;
  Vec2 offset_;
};

}  // namespace eng
