#include "platform/ui/UICanvas.h"

#include "platform/scene/ComponentRegistry.h"

namespace eng {

RT_REGISTER_COMPONENT(UICanvas)

Vec2 UICanvas::visibleSize(const ScreenLayout& screen) { return screen.safe().size * unitsPerPixel(screen); }

Vec2 UICanvas::screenToUi(const ScreenLayout& screen, Vec2 px) {
  const float u = unitsPerPixel(screen);
  const Rect s = screen.safe();
  return {(px.x - (s.pos.x + s.size.x * 0.5f)) * u, ((s.pos.y + s.size.y * 0.5f) - px.y) * u};
}

Vec2 UICanvas::uiToScreen(const ScreenLayout& screen, Vec2 ui) {
  const float u = unitsPerPixel(screen);
  const Rect s = screen.safe();
  return {(s.pos.x + s.size.x * 0.5f) + ui.x / u, (s.pos.y + s.size.y * 0.5f) - ui.y / u};
}

}  // namespace eng
