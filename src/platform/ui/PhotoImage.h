#pragma once
// A UI picture made at run time (a photo): drawn over the object's rectangle
// of `size` UI units, shrunk to keep the picture's proportions. Without a
// picture it draws nothing.
#include <memory>
#include <string>
#include <utility>

#include "platform/render/Graphic.h"
#include "platform/render/Image.h"

namespace eng {

class PixelTexture;

class PhotoImage : public Graphic {
  RT_COMPONENT(PhotoImage)
 public:
  void readFields(FieldReader& f) override;
  void collect(DrawList& list) const override;
  Vec2 localSize() const override;

  /// Shows the picture; `name` says which one it is (a photo's file name) for tests and tools.
  void setImage(const Image& image, std::string name);
  /// Shows a picture made as a texture already (filtered smoothly), under `name`.
  void setTexture(std::shared_ptr<PixelTexture> texture, std::string name);
  /// Shows what another PhotoImage shows (the texture is shared, not copied).
  void copyFrom(const PhotoImage& other);
  /// Shows nothing.
  void clear();
  /// The name given with the picture shown ("" when none is).
  const std::string& name() const { return name_; }
  bool hasImage() const { return texture_ != nullptr; }
  void setSize(Vec2 s) { size_ = s; }

 private:
  std::shared_ptr<PixelTexture> texture_;
  std::string name_;
  Vec2 size_{1, 1};
};

}  // namespace eng
