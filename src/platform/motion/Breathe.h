#pragma once
// Keeps an idle object alive: a gentle, endless swell of its scale and sway
// of its position on game time (buttons waiting to be pressed, a mascot).
#include "platform/scene/Component.h"

namespace eng {

class Breathe : public Component {
  RT_COMPONENT(Breathe)
 public:
  void readFields(FieldReader& f) override;
  void awake() override;
  void update(float dt) override;

 private:
  float amount_ = 0.04f;  // relative scale swing
  float period_ = 1.6f;   // seconds per breath
  Vec2 sway_;             // position swing in local units
  float phase_ = 0.0f;    // 0..1, so neighbours do not breathe in step
  float t_ = 0.0f;
  Vec2 baseScale_{1, 1};
  Vec2 basePos_;
};

}  // namespace eng
