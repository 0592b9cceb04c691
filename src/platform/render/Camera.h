#pragma once
// The orthographic camera: `size` is half the visible height in world units.
// Its position is at the centre of the screen's safe area.
#include "platform/core/ScreenLayout.h"
#include "platform/scene/Component.h"

namespace eng {

class Camera : public Component {
  RT_COMPONENT(Camera)
 public:
  /// The width every screen shows at least, in world units.
  static constexpr float kDesignWidth = ScreenLayout::kDesignWidth;
  /// The height every screen shows at least, in world units.
  static constexpr float kDesignHeight = ScreenLayout::kDesignHeight;

  void readFields(FieldReader& f) override;
  float orthographicSize() const;
  void setOrthographicSize(float size) { size_ = size; }
  Color background() const { return background_; }
  float pixelsPerUnit() const;
  Vec2 screenToWorld(Vec2 screenPx) const;
  Vec2 worldToScreen(Vec2 world) const;
  /// What the game's frame shows of the world (pos: its lower left corner).
  Rect visibleFrame() const;
  /// The size at which the safe area of a screen of this layout shows the whole design area.
  static float fitSize(const ScreenLayout& screen);

 private:
  float size_ = 0.0f;  // 0: fit the design area
  Color background_ = Color::hex(0xC8F1E4);
};

}  // namespace eng
