/*
 * Turns a collider into plain fixture geometry in its body's frame, then into a Box2D fixture. The
 * of function walks the hierarchy for the pose and applies scale, and attach builds the matching
 * Box2D shape. Values are made finite and extents kept above a minimum before they reach Box2D.
 */
#include "platform/physics/FixtureShape.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/GameObject.h"

namespace eng {
namespace {

// Box2D needs some area: a collider scaled to nothing keeps a sliver.
constexpr float kMinExtent = b2_linearSlop;

// The object's frame relative to that of `frame` (itself or an ancestor).
void relativeFrame(const GameObject& o, const GameObject& frame, Vec2& pos, float& deg) {
  // The walk ends at the frame itself, or at a root, whose own position and rotation are then
  // used.
  if (&o == &frame || !o.parent()) {
    pos = &o == &frame ? Vec2{} : o.position();
    deg = &o == &frame ? 0.0f : o.rotation();
    return;
  }
  const GameObject& p = *o.parent();
  relativeFrame(p, frame, pos, deg);
  // Parents are resolved first, so deg is still the parent's angle here and must be increased only
  // afterwards. A local offset of 1 under a parent scaled by 2 counts as 2.
  pos += rotate(o.localPosition().scaled(p.lossyScale()), deg);
  deg += o.localRotation();
}

float extent(float v) { return std::max(kMinExtent, finiteOr(v, 0.0f)); }

}  // namespace

FixtureShape FixtureShape::of(const Collider2D& c, const GameObject& bodyObject) {
  const GameObject& o = c.gameObject();
  Vec2 pos;
  float deg = 0;
  relativeFrame(o, bodyObject, pos, deg);
  const Collider2D::Outline ol = c.outline();
  const Vec2 s = o.lossyScale();
  FixtureShape k;
  k.circle = ol.kind == Collider2D::Outline::Kind::Circle;
  k.trigger = c.isTrigger();
  // Negated because Box2D keeps fixtures sharing a negative group apart: group 5 becomes -5, and 0
  // stays no group.
  k.group = static_cast<int16_t>(-std::clamp(c.noContactGroup(), 0, 32767));
  k.center = finiteOr(pos + rotate(ol.center.scaled(s), deg));
  // A circle leaves degrees at 0, so turning one that has no offset does not make the shapes
  // compare unequal.
  if (k.circle) {
    k.radius = extent(std::fabs(ol.radius) * std::max(std::fabs(s.x), std::fabs(s.y)));
  } else {
    k.degrees = finiteOr(deg, 0.0f);
    k.half = {extent(std::fabs(ol.size.x * s.x) * 0.5f), extent(std::fabs(ol.size.y * s.y) * 0.5f)};
  }
  return k;
}

b2Fixture* FixtureShape::attach(b2Body* body, uintptr_t id) const {
  b2FixtureDef fd;
  fd.density = 1.0f;  // the body's mass is spread over its fixtures afterwards
  fd.friction = 0.4f;
  fd.isSensor = trigger;
  fd.filter.groupIndex = group;
  fd.userData.pointer = id;
  // Both shapes can live on the stack, since CreateFixture clones the one it is given.
  b2CircleShape c;
  b2PolygonShape box;
  if (circle) {
    c.m_p = toB2(center);
    c.m_radius = radius;
    fd.shape = &c;
  } else {
    box.SetAsBox(half.x, half.y, toB2(center), degToRad(degrees));
    fd.shape = &box;
  }
  return body->CreateFixture(&fd);
}

}  // namespace eng
