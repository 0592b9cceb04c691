#pragma once
// The orthographic camera: `size` is half the visible height in world units.
#include "platform/scene/Component.h"

namespace eng {

class Camera : public Component {
  RT_COMPONENT(Camera)
 public:
  /// The width every screen shows at least, in world units.
  static constexpr float kDesignWidth = 10.24f;

  void readFields(FieldReader& f) override;
  float orthographicSize() const;
  void setOrthographicSize(float size) { size_ = size; }
  Color background() const { return background_; }
  float pixelsPerUnit() const;
  Vec2 screenToWorld(Vec2 screenPx) const;
  Vec2 worldToScreen(Vec2 world) const;
  /// The size that shows exactly kDesignWidth across a screen of this shape.
  static float fitWidthSize(Vec2 screenPx);

 private:
  float size_ = 0.0f;  // 0: fit the design width
  Color background_ = Color::hex(0xC8F1E4);
};

}  // namespace eng
