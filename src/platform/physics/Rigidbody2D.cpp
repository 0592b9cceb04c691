#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(Rigidbody2D)

namespace {

b2Body* bodyOf(const Rigidbody2D& rb) {
  Physics::Impl* p = physicsOf(rb);
  return p ? p->body(rb) : nullptr;
}

// A field naming one of `names`; the value is its index.
template <size_t N>
void readChoice(FieldReader& f, std::string_view field, const std::array<std::string_view, N>& names, int& out) {
  const std::string unset = "\x01";  // left as is when missing or already reported as malformed
  std::string s = unset;
  f.read(field, s);
  if (s == unset) return;
  for (size_t i = 0; i < N; ++i)
    if (names[i] == s) {
      out = static_cast<int>(i);
      return;
    }
  std::string list;
  for (std::string_view n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  f.error("field \"" + std::string(field) + "\" should be one of " + list);
}

// A number that must be above zero, or zero or more when `zeroOk`.
void readPositive(FieldReader& f, std::string_view field, bool zeroOk, float& out) {
  float v = NAN;  // stays NaN when missing or already reported as malformed
  f.read(field, v);
  if (std::isnan(v)) return;
  if (v > 0.0f || (zeroOk && v == 0.0f)) out = v;
  else f.error("field \"" + std::string(field) + "\" should be " + (zeroOk ? "0 or more" : "above 0"));
}

}  // namespace

void Rigidbody2D::readFields(FieldReader& f) {
  int type = static_cast<int>(type_);
  readChoice<3>(f, "bodyType", {"Dynamic", "Kinematic", "Static"}, type);
  type_ = static_cast<BodyType>(type);
  int sleep = static_cast<int>(sleepMode_);
  readChoice<3>(f, "sleepMode", {"NeverSleep", "StartAwake", "StartAsleep"}, sleep);
  sleepMode_ = static_cast<SleepMode>(sleep);
  int detection = continuous_ ? 1 : 0;
  readChoice<2>(f, "collisionDetection", {"Discrete", "Continuous"}, detection);
  continuous_ = detection == 1;
  f.read("gravityScale", gravityScale_);
  readPositive(f, "mass", false, mass_);
  readPositive(f, "linearDamping", true, linearDamping_);
  readPositive(f, "angularDamping", true, angularDamping_);
  f.read("freezeRotation", freezeRotation_);
  f.read("freezePositionX", freezeX_);
  f.read("freezePositionY", freezeY_);
  f.read("simulated", simulated_);
}

void Rigidbody2D::onEnable() {
  if (Physics::Impl* p = physicsOf(*this)) p->addBody(*this);
}

void Rigidbody2D::onDisable() {
  Physics::Impl* p = physicsOf(*this);
  if (!p) return;
  // Shown again, it carries on as it was going.
  if (b2Body* b = p->body(*this)) {
    velocity_ = fromB2(b->GetLinearVelocity());
    angularVelocity_ = radToDeg(b->GetAngularVelocity());
  }
  p->removeBody(*this);
}

void Rigidbody2D::setBodyType(BodyType t) {
  type_ = t;
  if (b2Body* b = bodyOf(*this)) {
    b->SetType(toB2(t));  // resets the mass from the fixtures
    physicsOf(*this)->applyMass(*this);
  }
}

void Rigidbody2D::setFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (b2Body* b = bodyOf(*this)) {
    b->SetFixedRotation(on);  // resets the mass from the fixtures
    physicsOf(*this)->applyMass(*this);
  }
}

void Rigidbody2D::setSleepMode(SleepMode m) {
  sleepMode_ = m;
  if (b2Body* b = bodyOf(*this)) {
    b->SetSleepingAllowed(m != SleepMode::NeverSleep);
    if (m == SleepMode::NeverSleep) b->SetAwake(true);
  }
}

void Rigidbody2D::setContinuous(bool on) {
  continuous_ = on;
  if (b2Body* b = bodyOf(*this)) b->SetBullet(on);
}

Vec2 Rigidbody2D::velocity() const {
  const b2Body* b = bodyOf(*this);
  return b ? fromB2(b->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
  if (b2Body* b = bodyOf(*this)) b->SetLinearVelocity(toB2(v));
  else velocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
  const b2Body* b = bodyOf(*this);
  return b ? radToDeg(b->GetAngularVelocity()) : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (b2Body* b = bodyOf(*this)) b->SetAngularVelocity(degToRad(degreesPerSecond));
  else angularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::movePosition(Vec2 world) {
  Physics::Impl* p = physicsOf(*this);
  if (p && p->body(*this)) p->requestMove(*this, world, std::nullopt);
  else gameObject().setPosition(world);
}

void Rigidbody2D::moveRotation(float degrees) {
  Physics::Impl* p = physicsOf(*this);
  if (p && p->body(*this)) p->requestMove(*this, std::nullopt, degrees);
  else gameObject().setRotation(degrees);
}

bool Rigidbody2D::isAwake() const {
  const b2Body* b = bodyOf(*this);
  return b && b->IsAwake();
}

Vec2 Rigidbody2D::position() const {
  const b2Body* b = bodyOf(*this);
  return b ? fromB2(b->GetPosition()) : gameObject().position();
}

float Rigidbody2D::rotation() const {
  const b2Body* b = bodyOf(*this);
  return b ? radToDeg(b->GetAngle()) : gameObject().rotation();
}

}  // namespace eng
