#include "platform/ui/UICanvas.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"

namespace eng {

RT_REGISTER_COMPONENT(UICanvas)

float UICanvas::unitsPerPixel(Vec2 s) {
  if (s.x <= 0 || s.y <= 0) return 1.0f;
  return std::max(kDesignWidth / s.x, kDesignHeight / s.y);
}

Vec2 UICanvas::visibleSize(Vec2 s) { return s * unitsPerPixel(s); }

Vec2 UICanvas::screenToUi(Vec2 s, Vec2 px) {
  const float u = unitsPerPixel(s);
  return {(px.x - s.x * 0.5f) * u, (s.y * 0.5f - px.y) * u};
}

Vec2 UICanvas::uiToScreen(Vec2 s, Vec2 ui) {
  const float u = unitsPerPixel(s);
  return {s.x * 0.5f + ui.x / u, s.y * 0.5f - ui.y / u};
}

}  // namespace eng
