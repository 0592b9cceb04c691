#pragma once
// Marks the root of the UI layer: everything below it is drawn over the world
// in UI units, which show at least the design area (10.24 x 18.2) inside the
// screen's safe area on any shape, its centre at the UI origin.
#include "platform/core/ScreenLayout.h"
#include "platform/scene/Component.h"

namespace eng {

class UICanvas : public Component {
  RT_COMPONENT(UICanvas)
 public:
  static constexpr float kDesignWidth = ScreenLayout::kDesignWidth;
  static constexpr float kDesignHeight = ScreenLayout::kDesignHeight;

  /// UI units per screen pixel.
  static float unitsPerPixel(const ScreenLayout& screen) { return screen.unitsPerPixel(); }
  /// The safe area in UI units (width, height), centred on the UI origin.
  static Vec2 visibleSize(const ScreenLayout& screen);
  static Vec2 screenToUi(const ScreenLayout& screen, Vec2 px);
  static Vec2 uiToScreen(const ScreenLayout& screen, Vec2 ui);
};

}  // namespace eng
