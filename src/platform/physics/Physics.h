#pragma once
// The 2D physics world (Box2D behind a pimpl: nothing outside src/platform/physics sees it).
// One world unit is one Box2D metre; gravity defaults to (0, -9.81).
//
// Contacts are collected during a step and dispatched after it, to every
// active, enabled component on both objects (and on a rigid body's object
// when the collider sits on a child): onTriggerEnter/Exit when either collider
// is a trigger, onCollisionEnter/Exit otherwise. A handler may destroy
// objects, remove components or add bodies; nothing is dispatched to or about
// a collider after it stops existing for the physics world.
//
// A trigger only reports contacts when one of the two bodies is Dynamic (a
// collider without a Rigidbody2D is Static): Box2D never pairs two bodies
// that are both Static or Kinematic.
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class World;
class Collider2D;
class GameObject;

class Physics {
 public:
  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// One fixed step of `dt` seconds; contacts are dispatched to components after it.
  void step(World& world, float dt);
  /// The colliders containing a world point, top-most first (sprite order, then later in hierarchy).
  std::vector<Collider2D*> overlapPoint(World& world, Vec2 point) const;

  /// While it lives, each body that the last step moved, and that game code has not moved since,
  /// stands `alpha` (0 to 1) of the way from its pose before that step to the step's own: what is
  /// drawn, and measured on the screen, moves evenly at any frame rate although the steps come at
  /// 50 Hz. Drawing only: the poses are put back at its end, and no step ever sees them.
  class DrawnPoses {
   public:
    DrawnPoses(Physics& physics, float alpha);
    ~DrawnPoses();
    DrawnPoses(const DrawnPoses&) = delete;
    DrawnPoses& operator=(const DrawnPoses&) = delete;

   private:
    std::vector<std::pair<GameObject*, std::pair<Vec2, float>>> saved_;  // local poses, parents first
  };

  struct Impl;
  /// Engine-internal: the Box2D side, for the physics components.
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
