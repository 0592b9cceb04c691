#include "platform/render/Camera.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace eng {

RT_REGISTER_COMPONENT(Camera)

void Camera::readFields(FieldReader& f) {
  f.read("size", size_);
  f.read("background", background_);
}

float Camera::fitWidthSize(Vec2 screen) { return screen.x > 0 ? kDesignWidth * 0.5f * screen.y / screen.x : 9.1f; }

float Camera::orthographicSize() const { return size_ > 0.0f ? size_ : fitWidthSize(engine().screenSize()); }

float Camera::pixelsPerUnit() const { return engine().screenSize().y / (2.0f * orthographicSize()); }

Vec2 Camera::screenToWorld(Vec2 px) const {
  const Vec2 s = engine().screenSize();
  const float ppu = pixelsPerUnit();
  const Vec2 c = gameObject().position();
  return {c.x + (px.x - s.x * 0.5f) / ppu, c.y + (s.y * 0.5f - px.y) / ppu};
}

Vec2 Camera::worldToScreen(Vec2 w) const {
  const Vec2 s = engine().screenSize();
  const float ppu = pixelsPerUnit();
  const Vec2 c = gameObject().position();
  return {s.x * 0.5f + (w.x - c.x) * ppu, s.y * 0.5f - (w.y - c.y) * ppu};
}

}  // namespace eng
