#include "platform/render/SpriteRepeat.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace eng {

RT_REGISTER_COMPONENT(SpriteRepeat)

Vec2 SpriteRepeat::localSize() const {
  const auto* sr = gameObject().get<SpriteRenderer>();
  return sr ? sr->localSize() : Vec2{};
}

void SpriteRepeat::collect(DrawList& list) const {
  const auto* sr = gameObject().get<SpriteRenderer>();
  const Camera* cam = engine().mainCamera();
  if (!sr || !sr->isActiveAndEnabled() || !sr->sprite() || sr->color().a <= 0.0f || !cam) return;
  const GameObject& o = gameObject();
  const Vec2 size = sr->sprite()->size.scaled(o.lossyScale());
  const float step = std::fabs(size.x);
  if (step < 0.01f) return;
  const Rect seen = cam->visibleFrame();
  const Vec2 c = o.position();
  // Copies until one reaches past each edge of the frame.
  const int left = static_cast<int>(std::ceil((c.x - step * 0.5f - seen.pos.x) / step));
  const int right = static_cast<int>(std::ceil((seen.end().x - c.x - step * 0.5f) / step));
  for (int i = -left; i <= right; ++i) {
    if (i == 0) continue;
    DrawItem item;
    item.sprite = sr->sprite();
    item.order = sr->sortingOrder();
    item.center = {c.x + static_cast<float>(i) * step, c.y};
    item.size = size;
    item.color = sr->color();
    item.flipX = sr->flipX();
    list.push(item);
  }
}

}  // namespace eng
