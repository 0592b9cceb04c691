#include "platform/render/BackgroundFit.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace eng {

RT_REGISTER_COMPONENT(BackgroundFit)

void BackgroundFit::awake() { baseScale_ = gameObject().localScale(); }

// At start as well, so the scene never shows before its background covers the screen.
void BackgroundFit::start() { fit(); }

void BackgroundFit::lateUpdate(float) { fit(); }

void BackgroundFit::fit() {
  const auto* sr = gameObject().get<SpriteRenderer>();
  Camera* cam = engine().mainCamera();
  if (!sr || !sr->sprite() || !cam) return;
  // The frame seen from the background's own centre: insets can put it off the camera's.
  const Rect seen = cam->visibleFrame();
  const Vec2 c = gameObject().position();
  const float w = 2.0f * std::max(c.x - seen.pos.x, seen.end().x - c.x);
  const float h = 2.0f * std::max(c.y - seen.pos.y, seen.end().y - c.y);
  const Vec2 size = sr->sprite()->size.scaled(baseScale_);
  const float k = std::max({1.0f, w / std::fabs(size.x), h / std::fabs(size.y)});
  gameObject().setLocalScale(baseScale_ * k);
}

}  // namespace eng
