#pragma once
// A line or paragraph of text in the game's rounded font.
#include <string>

#include "platform/render/Graphic.h"

namespace eng {

class Label : public Graphic {
  RT_COMPONENT(Label)
 public:
  enum class Align { Left, Center, Right };

  Label() { raycastTarget_ = false; }
  void readFields(FieldReader& f) override;
  void collect(DrawList& list) const override;
  Vec2 localSize() const override { return {wrap_ > 0 ? wrap_ : size_ * 0.6f * text_.size(), size_}; }

  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  /// Font height in layer units.
  float fontSize() const { return size_; }
  float wrapWidth() const { return wrap_; }
  Align align() const { return align_; }
  float outline() const { return outline_; }
  Color outlineColor() const { return outlineColor_; }

 private:
  std::string text_;
  float size_ = 0.5f;
  float wrap_ = 0.0f;
  Align align_ = Align::Center;
  float outline_ = 0.0f;
  Color outlineColor_ = Color::hex(0x4A2C2A);
};

}  // namespace eng
