#pragma once
// Scales a background evenly so it always covers what the camera shows, on
// any window shape: never bars at the sides, never a stretched picture.
#include "platform/scene/Component.h"

namespace eng {

class BackgroundFit : public Component {
  RT_COMPONENT(BackgroundFit)
 public:
  void awake() override;
  void start() override;
  void lateUpdate(float dt) override;

 private:
  void fit();

  Vec2 baseScale_{1, 1};
};

}  // namespace eng
