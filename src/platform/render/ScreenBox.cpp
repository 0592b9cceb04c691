#include "platform/render/ScreenBox.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/UICanvas.h"

namespace eng {
namespace {

// Comfortaa's letters average about this much of the font's size across.
constexpr float kLetterWidth = 0.55f;

void collectDrawn(const GameObject& o, DrawList& list, bool self) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->collect(list);
  if (self) return;
  for (const GameObject* k : o.children()) collectDrawn(*k, list, false);
}

void grow(std::optional<Rect>& box, Vec2 a, Vec2 b) {
  const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  if (!box) {
    box = Rect{lo, hi - lo};
    return;
  }
  const Vec2 l{std::min(box->pos.x, lo.x), std::min(box->pos.y, lo.y)};
  const Vec2 h{std::max(box->end().x, hi.x), std::max(box->end().y, hi.y)};
  box = Rect{l, h - l};
}

}  // namespace

std::optional<Rect> ScreenBox::of(Engine& engine, const GameObject& o) {
  if (!o.activeInHierarchy()) return std::nullopt;
  const bool ui = o.getInParent<UICanvas>() != nullptr;
  const Camera* cam = engine.mainCamera();
  if (!ui && !cam) return std::nullopt;
  const Physics::DrawnPoses drawn = engine.drawnPoses();  // measured where it is drawn
  DrawList list;
  collectDrawn(o, list, true);
  if (list.items().empty()) collectDrawn(o, list, false);
  const ScreenLayout& screen = engine.layout();
  const float ppu = ui ? 1.0f / UICanvas::unitsPerPixel(screen) : cam->pixelsPerUnit();
  auto toPixels = [&](Vec2 p) { return ui ? UICanvas::uiToScreen(screen, p) : cam->worldToScreen(p); };
  std::optional<Rect> box;
  for (const DrawItem& it : list.items()) {
    const Vec2 c = toPixels(it.center);
    if (it.kind == DrawItem::Kind::Line) {
      const Vec2 e = toPixels(it.end);
      const float w = std::max(it.size.x, it.size.y) * ppu * 0.5f;
      grow(box, {std::min(c.x, e.x) - w, std::min(c.y, e.y) - w}, {std::max(c.x, e.x) + w, std::max(c.y, e.y) + w});
      continue;
    }
    // Corners of the drawn part around the centre, in pixels (y down), before the rotation.
    Vec2 lo, hi;
    if (it.kind == DrawItem::Kind::Text) {
      const Label& l = *it.label;
      const float scale = std::max(std::fabs(it.size.x), std::fabs(it.size.y));
      const float w = (l.wrapWidth() > 0 ? l.wrapWidth() : kLetterWidth * l.fontSize() * static_cast<float>(l.text().size())) *
                      scale * ppu;
      const float h = l.fontSize() * scale * ppu;
      lo = {-w * 0.5f, -h * 0.5f};
      hi = {w * 0.5f, h * 0.5f};
    } else {
      const float W = std::fabs(it.size.x) * ppu, H = std::fabs(it.size.y) * ppu;
      lo = {-W * 0.5f + it.u0 * W, H * 0.5f - it.v1 * H};
      hi = {-W * 0.5f + it.u1 * W, H * 0.5f - it.v0 * H};
    }
    // Screen y runs down: a turn counter-clockwise in the world is clockwise here.
    for (const Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
      const Vec2 r = rotate(corner, -it.rotation);
      grow(box, c + r, c + r);
    }
  }
  return box;
}

}  // namespace eng
