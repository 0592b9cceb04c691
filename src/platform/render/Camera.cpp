#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace eng {

RT_REGISTER_COMPONENT(Camera)

void Camera::readFields(FieldReader& f) {
  f.read("size", size_);
  f.read("background", background_);
}

float Camera::fitSize(const ScreenLayout& screen) {
  const Vec2 s = screen.safe().size;
  if (s.x <= 0) return kDesignHeight * 0.5f;
  return std::max(kDesignWidth * 0.5f * s.y / s.x, kDesignHeight * 0.5f);
}

float Camera::orthographicSize() const { return size_ > 0.0f ? size_ : fitSize(engine().layout()); }

float Camera::pixelsPerUnit() const { return engine().layout().safe().size.y / (2.0f * orthographicSize()); }

Vec2 Camera::screenToWorld(Vec2 px) const {
  const Rect s = engine().layout().safe();
  const float ppu = pixelsPerUnit();
  const Vec2 c = gameObject().position();
  return {c.x + (px.x - (s.pos.x + s.size.x * 0.5f)) / ppu, c.y + ((s.pos.y + s.size.y * 0.5f) - px.y) / ppu};
}

Vec2 Camera::worldToScreen(Vec2 w) const {
  const Rect s = engine().layout().safe();
  const float ppu = pixelsPerUnit();
  const Vec2 c = gameObject().position();
  return {(s.pos.x + s.size.x * 0.5f) + (w.x - c.x) * ppu, (s.pos.y + s.size.y * 0.5f) - (w.y - c.y) * ppu};
}

Rect Camera::visibleFrame() const {
  const Rect f = engine().layout().frame();
  const Vec2 a = screenToWorld({f.pos.x, f.end().y}), b = screenToWorld({f.end().x, f.pos.y});
  return {a, b - a};
}

}  // namespace eng
