#pragma once
// A body in the 2D physics world that moves its object (and the colliders on
// it and on its children). After every step the body's pose is written to the
// object; when game code moves the object itself (a tween, a drag), the body
// is teleported there before the next step.
//
// A trigger only reports contacts when one of the two bodies is Dynamic:
// a Kinematic or Static body never touches another non-Dynamic one.
//
// movePosition / moveRotation arrive exactly at the next step. A move that
// fits in one step (Box2D caps travel at 2 units and a quarter turn per step)
// is driven by velocity, so the body pushes what it touches on the way; a
// longer one is a teleport. Either way the body keeps its own velocity after.
#include "platform/scene/Component.h"

namespace eng {

class Rigidbody2D : public Component {
  RT_COMPONENT(Rigidbody2D)
 public:
  enum class BodyType { Dynamic, Kinematic, Static };
  enum class SleepMode { NeverSleep, StartAwake, StartAsleep };

  void readFields(FieldReader& f) override;
  void onEnable() override;
  void onDisable() override;

  BodyType bodyType() const { return type_; }
  /// Changes the type; the body's contacts are re-found on the next step.
  void setBodyType(BodyType t);
  float gravityScale() const { return gravityScale_; }
  /// Total mass of a Dynamic body, however many colliders it has.
  float mass() const { return mass_; }
  float linearDamping() const { return linearDamping_; }
  float angularDamping() const { return angularDamping_; }
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool on);
  bool freezePositionX() const { return freezeX_; }
  /// The X position is held after every step; explicit moves still apply.
  void setFreezePositionX(bool on) { freezeX_ = on; }
  bool freezePositionY() const { return freezeY_; }
  /// The Y position is held after every step; explicit moves still apply.
  void setFreezePositionY(bool on) { freezeY_ = on; }
  SleepMode sleepMode() const { return sleepMode_; }
  /// NeverSleep keeps the body awake from now on; the others let it sleep when it rests.
  void setSleepMode(SleepMode m);
  /// Continuous detection keeps a fast Dynamic body from tunnelling through other Dynamic ones.
  bool continuous() const { return continuous_; }
  void setContinuous(bool on);
  /// An unsimulated body neither moves nor touches anything.
  bool simulated() const { return simulated_; }

  /// Units per second.
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  /// Moves to a world position at the next step (at once, without a body).
  void movePosition(Vec2 world);
  /// Turns to a world rotation in degrees at the next step (at once, without a body).
  void moveRotation(float degrees);
  bool isAwake() const;
  /// The body's world position (the object's, without a body).
  Vec2 position() const;
  /// The body's world rotation in degrees (the object's, without a body).
  float rotation() const;

 private:
  BodyType type_ = BodyType::Dynamic;
  SleepMode sleepMode_ = SleepMode::StartAwake;
  float gravityScale_ = 1.0f;
  float mass_ = 1.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  bool freezeRotation_ = false;
  bool freezeX_ = false;
  bool freezeY_ = false;
  bool continuous_ = false;
  bool simulated_ = true;
  // Kept while there is no body, handed to it when it is made.
  Vec2 velocity_;
  float angularVelocity_ = 0.0f;
};

}  // namespace eng
