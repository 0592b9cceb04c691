#pragma once
// A square collider without physics, enough to route pointers to an object.
#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

namespace test {

struct SquareCollider : eng::Collider2D {
  RT_COMPONENT(SquareCollider)
 public:
  float halfSide = 0.5f;  // world units from the object's position to each side
  bool overlapPoint(eng::Vec2 w) const override {
    const eng::Vec2 d = w - gameObject().position();
    return std::abs(d.x) <= halfSide && std::abs(d.y) <= halfSide;
  }
};

}  // namespace test
