#pragma once
// A circle collider. Under a non-uniform scale the radius follows the larger
// of the two scale factors.
#include "platform/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2D {
  RT_COMPONENT(CircleCollider2D)
 public:
  void readFields(FieldReader& f) override;
  bool overlapPoint(Vec2 world) const override;
  Outline outline() const override;
  /// Radius in local units, before the object's scale.
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; }

 private:
  float radius_ = 0.5f;
};

}  // namespace eng
