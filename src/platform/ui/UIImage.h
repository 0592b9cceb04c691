#pragma once
// A UI picture with a fill amount (a progress bar crops it from one side).
// Without a "sprite" field it is a plain colour panel; one whose sprite is
// missing draws nothing, as a world sprite does.
#include "platform/render/Graphic.h"

namespace eng {

struct SpriteAsset;

class UIImage : public Graphic {
  RT_COMPONENT(UIImage)
 public:
  enum class Fill { None, Horizontal, Vertical };

  void readFields(FieldReader& f) override;
  void collect(DrawList& list) const override;
  Vec2 localSize() const override;
  const SpriteAsset* sprite() const { return sprite_; }
  void setSprite(const SpriteAsset* s) { sprite_ = s; }
  float fillAmount() const { return fill_; }
  /// Clamped to 0..1.
  void setFillAmount(float f);
  void setSize(Vec2 s) { size_ = s; }

 private:
  const SpriteAsset* sprite_ = nullptr;
  bool panel_ = true;  // named no sprite: a plain rectangle in its colour
  Vec2 size_;  // 0: the sprite's own size
  Fill method_ = Fill::None;
  float fill_ = 1.0f;
};

}  // namespace eng
