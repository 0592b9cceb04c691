#include "platform/ui/UIShare.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UICanvas.h"

namespace eng {

RT_REGISTER_COMPONENT(UIShare)

namespace {
// The band along the top a popup leaves to the corner buttons, in UI units.
constexpr float kCornerRow = 2.0f;
}  // namespace

void UIShare::awake() {
  baseScale_ = gameObject().localScale();
  apply();
}

void UIShare::lateUpdate(float) { apply(); }

void UIShare::apply() {
  // As far as the height leaves the row of corner buttons (the gear) clear above a popup as tall as a phone's.
  const Vec2 seen = UICanvas::visibleSize(engine().layout());
  const float k = std::min(seen.x / UICanvas::kDesignWidth, seen.y / (UICanvas::kDesignHeight - kCornerRow));
  // A phone's own shape shows the design width, give or take a rounding: its popups stay as drawn.
  gameObject().setLocalScale(baseScale_ * (k < 1.001f ? 1.0f : k));
}

}  // namespace eng
