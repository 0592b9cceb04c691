/*
 * Swings the object's scale, and its position when sway is set, along one sine wave around the
 * values captured in awake, so no drift builds up.
 */
#include "platform/motion/Breathe.h"

#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(Breathe)

void Breathe::readFields(FieldReader& f) {
  f.read("amount", amount_);
  f.read("period", period_);
  f.read("sway", sway_);
  f.read("phase", phase_);
  if (period_ <= 0.05f) {
    f.error("period should be above 0.05 s");
    period_ = 1.6f;
  }
}

void Breathe::awake() {
  baseScale_ = gameObject().localScale();
  basePos_ = gameObject().localPosition();
}

void Breathe::update(float dt) {
  t_ += dt;
  // With period 1.6 and phase 0, t_ = 0.4 gives sin(pi / 2) = 1, so an amount of 0.04 peaks at
  // 1.04 times the base scale.
  const float s = std::sin(2.0f * kPi * (t_ / period_ + phase_));
  gameObject().setLocalScale(baseScale_ * (1.0f + amount_ * s));
  if (sway_.x != 0.0f || sway_.y != 0.0f) {
    // UI anchors rewrite the position each late update; sway only free objects.
    gameObject().setLocalPosition(basePos_ + sway_ * s);
  }
}

}  // namespace eng
