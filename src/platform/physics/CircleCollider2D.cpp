/*
 * Reads a circle's radius and tests points against it in world space, without needing the object's
 * rotation for the radius.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(CircleCollider2D)

void CircleCollider2D::readFields(FieldReader& f) {
  readColliderFields(f);
  float r = NAN;  // stays NaN when missing or already reported as malformed
  f.read("radius", r);
  if (std::isnan(r)) return;
  if (r < 0) f.error("field \"radius\" should not be negative");
  else radius_ = r;
}

Collider2D::Outline CircleCollider2D::outline() const { return {Outline::Kind::Circle, offset_, {}, radius_}; }

bool CircleCollider2D::overlapPoint(Vec2 world) const {
  const GameObject& o = gameObject();
  const Vec2 s = o.lossyScale();
  // Absolute values keep the radius positive on mirrored objects: 0.5 under a scale of (-2, 1)
  // gives 1.
  const float r = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
  return (world - o.transformPoint(offset_)).length() <= r;
}

}  // namespace eng
