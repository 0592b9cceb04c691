/*
 * Reads a box's size and tests points against it; the outline and the hit test both go through
 * size(), so a sprite-derived size reaches both.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(BoxCollider2D)

void BoxCollider2D::readFields(FieldReader& f) {
  readColliderFields(f);
  Vec2 s{NAN, NAN};  // stays NaN when missing or already reported as malformed
  f.read("size", s);
  // Leaves size_ unset when the field is absent, which keeps the sprite's size in use.
  if (std::isnan(s.x)) return;
  if (s.x < 0 || s.y < 0) f.error("field \"size\" should not be negative");
  else size_ = s;
}

Vec2 BoxCollider2D::size() const {
  if (size_) return *size_;
  const auto* sr = gameObject().get<SpriteRenderer>();
  return sr && sr->sprite() ? sr->sprite()->size : Vec2{1.0f, 1.0f};
}

Collider2D::Outline BoxCollider2D::outline() const { return {Outline::Kind::Box, offset_, size(), 0.0f}; }

bool BoxCollider2D::overlapPoint(Vec2 world) const {
  const GameObject& o = gameObject();
  const Vec2 half = size().scaled(o.lossyScale()) * 0.5f;
  const Vec2 local = rotate(world - o.transformPoint(offset_), -o.rotation());
  // A mirrored object has a negative scale and so a negative half extent; without fabs no point
  // would match. Points on the edge count as inside.
  return std::fabs(local.x) <= std::fabs(half.x) && std::fabs(local.y) <= std::fabs(half.y);
}

}  // namespace eng
