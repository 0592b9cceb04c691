#pragma once
// Engine-internal. The geometry of a collider's fixture in its body's frame.
// It is worked out from local transforms only, so it stays bit-identical
// while the body moves, and changes (and the fixture is rebuilt) only when the
// collider, its scale or its place under the body does.
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cstdint>

#include "platform/core/Math.h"

namespace eng {

class Collider2D;
class GameObject;

struct FixtureShape {
  bool circle = false;
  bool trigger = false;
  int16_t group = 0;  // Box2D's group index: fixtures of one negative group never touch
  Vec2 center;
  float degrees = 0;  // boxes
  Vec2 half;          // boxes
  float radius = 0;   // circles

  /// The shape of a box or circle collider in the frame of `bodyObject` (its object or an ancestor).
  static FixtureShape of(const Collider2D& c, const GameObject& bodyObject);
  /// Adds it to a body as a fixture tagged with the collider's physics id.
  b2Fixture* attach(b2Body* body, uintptr_t id) const;
  bool operator==(const FixtureShape&) const = default;
};

}  // namespace eng
