#include "platform/ui/PhotoImage.h"

#include <algorithm>

#include "platform/render/PixelTexture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(PhotoImage)

void PhotoImage::readFields(FieldReader& f) {
  readGraphicFields(f);
  f.read("size", size_);
}

Vec2 PhotoImage::localSize() const { return size_; }

void PhotoImage::setImage(const Image& image, std::string name) {
  if (image.empty()) return clear();
  auto tex = std::make_shared<PixelTexture>(image.width, image.height);
  tex->loadTopFirst(image.rgba.data(), static_cast<std::size_t>(image.width) * 4);
  setTexture(std::move(tex), std::move(name));
}

void PhotoImage::setTexture(std::shared_ptr<PixelTexture> texture, std::string name) {
  if (!texture) return clear();
  texture->pointFilter = false;
  texture_ = std::move(texture);
  name_ = std::move(name);
}

void PhotoImage::copyFrom(const PhotoImage& other) {
  texture_ = other.texture_;
  name_ = other.name_;
}

void PhotoImage::clear() {
  texture_.reset();
  name_.clear();
}

void PhotoImage::collect(DrawList& list) const {
  if (!texture_ || color_.a <= 0.0f || texture_->width() <= 0 || texture_->height() <= 0) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Texture;
  item.texture = texture_.get();
  item.order = order_;
  const GameObject& o = gameObject();
  item.center = o.position();
  // The largest rectangle of the picture's proportions inside the object's.
  const float aspect = static_cast<float>(texture_->width()) / static_cast<float>(texture_->height());
  Vec2 fit = size_;
  if (fit.x > fit.y * aspect) fit.x = fit.y * aspect;
  else fit.y = fit.x / aspect;
  item.size = fit.scaled(o.lossyScale());
  item.rotation = o.rotation();
  item.color = color_;
  list.push(item);
}

}  // namespace eng
