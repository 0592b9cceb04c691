#pragma once
// Engine-internal, for the files of platform/physics only: the Box2D world
// behind Physics and the records that tie its bodies and fixtures to
// components. Components only register and unregister; everything else is
// brought in line with the objects just before each step, so a collider or
// body added, moved, rescaled or re-parented at any time is right by then.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/physics/ContactBuffer.h"
#include "platform/physics/FixtureShape.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {

class Collider2D;
class Component;
class GameObject;

/// One world unit is one Box2D metre.
inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
/// Back from Box2D.
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
/// Box2D turns in radians, objects in degrees.
inline float radToDeg(float r) { return r * 180.0f / kPi; }
/// The value, or `fallback` when it is not finite (Box2D asserts on those).
inline float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
/// Non-finite parts become 0.
inline Vec2 finiteOr(Vec2 v) { return {finiteOr(v.x, 0.0f), finiteOr(v.y, 0.0f)}; }
/// Both parts finite.
inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
/// The Box2D body type of a rigid body type.
inline b2BodyType toB2(Rigidbody2D::BodyType t) {
  switch (t) {
    case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static: return b2_staticBody;
    case Rigidbody2D::BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

/// The physics of the component's engine, or null for a world without one.
Physics::Impl* physicsOf(const Component& c);

struct Physics::Impl {
  Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  /// Makes the body of a rigid body that has just been enabled.
  void addBody(Rigidbody2D& rb);
  /// Destroys its body; its colliders move to the next body before the next step.
  void removeBody(Rigidbody2D& rb);
  /// The body of an enabled rigid body, or null.
  b2Body* body(const Rigidbody2D& rb) const;
  /// Spreads the rigid body's mass over its body's current fixtures.
  void applyMass(const Rigidbody2D& rb);
  /// Asks for a pose to be reached at the next step; an unset part keeps its value.
  void requestMove(const Rigidbody2D& rb, std::optional<Vec2> position, std::optional<float> degrees);

  /// Registers an enabled collider; its fixture is made before the next step.
  void addShape(Collider2D& c);
  /// Destroys a collider's fixture at once and forgets its contacts.
  void removeShape(Collider2D& c);

  /// Brings Box2D in line with the objects: moved transforms, hosts, shapes, moves.
  void beforeStep(float dt);
  /// Settles moves and frozen axes, and writes the bodies back to their objects.
  void afterStep();
  /// The bodies to draw between steps, parents first, each with its drawn world pose.
  std::vector<std::pair<GameObject*, std::pair<Vec2, float>>> betweenSteps(float alpha);
  /// Hands the contact changes of the step to the components.
  void dispatchContacts();

  b2World world;
  ContactBuffer contacts;

 private:
  struct BodyRecord {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    // The object's pose and the body's at the last sync: a difference on
    // either side is a move by game code or by the step.
    Vec2 objectPos;
    float objectDeg = 0;
    b2Vec2 bodyPos;
    float bodyAngle = 0;
    std::optional<Vec2> movePos;
    std::optional<float> moveDeg;
    // Within one step.
    bool moving = false;
    b2Vec2 target;
    float targetAngle = 0;
    b2Vec2 keptVelocity;
    float keptSpin = 0;
    b2Vec2 heldPos;
    // The object's world pose before the last step, once it has had one: drawn poses lie between it
    // and the step's own (Physics::DrawnPoses).
    Vec2 stepFromPos;
    float stepFromDeg = 0;
    bool stepped = false;
  };
  struct ShapeRecord {
    Collider2D* collider = nullptr;
    b2Fixture* fixture = nullptr;
    b2Body* ownBody = nullptr;  // a static body of its own, without a rigid body
    Rigidbody2D* host = nullptr;
    FixtureShape shape;
    Vec2 objectPos;  // own body only
    float objectDeg = 0;
  };

  BodyRecord* record(const Rigidbody2D& rb);
  Rigidbody2D* hostFor(const GameObject& o) const;
  void syncBodyPose(BodyRecord& r);
  void syncShape(uintptr_t id, ShapeRecord& s);
  void startMove(BodyRecord& r, float dt);
  void settle(BodyRecord& r);
  void dropFixture(ShapeRecord& s);
  using Hook = void (Component::*)(Collider2D&);
  void dispatch(uintptr_t self, uintptr_t other, Hook hook);
  void dispatchTo(uint64_t objectId, uintptr_t self, uintptr_t other, Hook hook);

  uintptr_t nextId_ = 1;
  std::map<uintptr_t, BodyRecord> bodies_;  // by id: creation order, the same every run
  std::unordered_map<const Rigidbody2D*, uintptr_t> bodyIds_;
  std::map<uintptr_t, ShapeRecord> shapes_;
  std::unordered_map<const Collider2D*, uintptr_t> shapeIds_;
};

}  // namespace eng
