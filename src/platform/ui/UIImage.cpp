#include "platform/ui/UIImage.h"

#include <algorithm>

#include "platform/render/SpriteAsset.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(UIImage)

void UIImage::readFields(FieldReader& f) {
  readGraphicFields(f);
  panel_ = !f.has("sprite");
  f.read("sprite", sprite_);
  f.read("size", size_);
  std::string method;
  f.read("fillMethod", method);
  if (method == "Horizontal") method_ = Fill::Horizontal;
  else if (method == "Vertical") method_ = Fill::Vertical;
  else if (!method.empty() && method != "None") f.error("fillMethod should be None, Horizontal or Vertical");
  f.read("fillAmount", fill_);
  fill_ = std::clamp(fill_, 0.0f, 1.0f);
}

void UIImage::setFillAmount(float f) { fill_ = std::clamp(f, 0.0f, 1.0f); }

Vec2 UIImage::localSize() const {
  if (size_.x > 0 && size_.y > 0) return size_;
  return sprite_ ? sprite_->size : Vec2{1, 1};
}

void UIImage::collect(DrawList& list) const {
  if (color_.a <= 0.0f) return;
  // The missing picture was reported when the scene was read.
  if (!sprite_ && !panel_) return;
  if (method_ != Fill::None && fill_ <= 0.0f) return;
  DrawItem item;
  item.kind = sprite_ ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
  item.sprite = sprite_;
  item.order = order_;
  const GameObject& o = gameObject();
  item.center = o.position();
  item.size = localSize().scaled(o.lossyScale());
  item.rotation = o.rotation();
  item.color = color_;
  if (method_ == Fill::Horizontal) item.u1 = fill_;
  if (method_ == Fill::Vertical) item.v1 = fill_;
  list.push(item);
}

}  // namespace eng
