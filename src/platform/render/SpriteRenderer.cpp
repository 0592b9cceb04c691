#include "platform/render/SpriteRenderer.h"

#include <string>

#include "platform/render/SpriteAsset.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::readFields(FieldReader& f) {
  readGraphicFields(f);
  f.read("sprite", sprite_);
  f.read("flipX", flipX_);
  std::string mask;
  f.read("mask", mask);
  if (mask == "erase")
    mask_ = DrawItem::Mask::Erase;
  else if (mask == "atop")
    mask_ = DrawItem::Mask::Atop;
  else if (!mask.empty())
    f.error("mask \"" + mask + "\" is none of erase, atop");
}

Vec2 SpriteRenderer::localSize() const { return sprite_ ? sprite_->size : Vec2{0, 0}; }

void SpriteRenderer::collect(DrawList& list) const {
  if (!sprite_ || color_.a <= 0.0f) return;
  DrawItem item;
  item.sprite = sprite_;
  item.order = order_;
  const GameObject& o = gameObject();
  item.center = o.position();
  item.size = sprite_->size.scaled(o.lossyScale());
  item.rotation = o.rotation();
  item.color = color_;
  item.flipX = flipX_;
  item.mask = mask_;
  list.push(item);
}

}  // namespace eng
