#pragma once
// The 2D physics world (Box2D behind a pimpl: nothing outside src/platform/physics sees it).
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class World;
class Collider2D;

class Physics {
 public:
  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// One fixed step of `dt` seconds; contacts are dispatched to components after it.
  void step(World& world, float dt);
  /// The colliders containing a world point, top-most first.
  std::vector<Collider2D*> overlapPoint(World& world, Vec2 point) const;
  Vec2 gravity() const;
  void setGravity(Vec2 g);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
