#pragma once
// Marks the root of the UI layer: everything below it is drawn over the world
// in UI units, which show at least the design area (10.24 x 18.2) on any screen.
#include "platform/scene/Component.h"

namespace eng {

class UICanvas : public Component {
  RT_COMPONENT(UICanvas)
 public:
  static constexpr float kDesignWidth = 10.24f;
  static constexpr float kDesignHeight = 18.2f;

  /// UI units per screen pixel.
  static float unitsPerPixel(Vec2 screenPx);
  /// The visible UI area in UI units (width, height).
  static Vec2 visibleSize(Vec2 screenPx);
  static Vec2 screenToUi(Vec2 screenPx, Vec2 px);
  static Vec2 uiToScreen(Vec2 screenPx, Vec2 ui);
};

}  // namespace eng
