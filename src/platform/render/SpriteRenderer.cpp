#include "platform/render/SpriteRenderer.h"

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
  list.push(item);
}

}  // namespace eng
