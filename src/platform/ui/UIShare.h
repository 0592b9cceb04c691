#pragma once
// Keeps a popup near the share of the screen it has on a phone: on a wider
// screen (up to the 3:4 frame) the UI shows more units across, and the popup
// grows with them as far as the gear's row above it stays clear, so a
// tablet's popup is no small island in the middle of its screen.
#include "platform/scene/Component.h"

namespace eng {

class UIShare : public Component {
  RT_COMPONENT(UIShare)
 public:
  void awake() override;
  void lateUpdate(float dt) override;
  /// Scales the object now (also done every frame).
  void apply();

 private:
  Vec2 baseScale_{1, 1};
};

}  // namespace eng
