#pragma once
// Draws a sprite at its object's transform, tinted, in sorting order.
#include "platform/render/Graphic.h"

namespace eng {

struct SpriteAsset;

class SpriteRenderer : public Graphic {
  RT_COMPONENT(SpriteRenderer)
 public:
  void readFields(FieldReader& f) override;
  void collect(DrawList& list) const override;
  Vec2 localSize() const override;
  const SpriteAsset* sprite() const { return sprite_; }
  /// Null leaves the renderer drawing nothing.
  void setSprite(const SpriteAsset* s) { sprite_ = s; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool f) { flipX_ = f; }

 private:
  const SpriteAsset* sprite_ = nullptr;
  bool flipX_ = false;
  DrawItem::Mask mask_ = DrawItem::Mask::None;
};

}  // namespace eng
