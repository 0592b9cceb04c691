#pragma once
// A line or paragraph of text in the game's rounded font, or in the font of the language it is
// in. A scene names the text by its key in the string table (Strings); the text is looked up as
// the label loads, in the language of that scene start.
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
  /// The string table's key the text comes from; empty for a text set by code.
  const std::string& key() const { return key_; }
  /// The language the text is in; empty for a text in no language (digits), drawn in the game's font.
  const std::string& language() const { return language_; }
  /// A text set by code, in `language` (empty: in no language).
  void setText(std::string t, std::string language = {}) {
    text_ = std::move(t);
    language_ = std::move(language);
    key_.clear();
  }
  /// The text of `key` in the current language.
  void setKey(const std::string& key);
  /// Font height in layer units.
  float fontSize() const { return size_; }
  float wrapWidth() const { return wrap_; }
  /// The room the text has, in layer units before scale: the text shrinks to stay inside it.
  /// A zero side is unbounded (the width: the wrap width when there is one).
  Vec2 box() const { return {box_.x > 0 ? box_.x : wrap_, box_.y}; }
  Align align() const { return align_; }
  float outline() const { return outline_; }
  Color outlineColor() const { return outlineColor_; }

  /// What the renderer last drew: the text's size in layer units and the font's scale (1: not shrunk).
  Vec2 drawnSize() const { return drawn_; }
  float drawnScale() const { return drawnScale_; }
  void setDrawn(Vec2 size, float scale) const {
    drawn_ = size;
    drawnScale_ = scale;
  }

 private:
  std::string text_, key_, language_;
  float size_ = 0.5f;
  float wrap_ = 0.0f;
  Vec2 box_{};
  Align align_ = Align::Center;
  float outline_ = 0.0f;
  Color outlineColor_ = Color::hex(0x4A2C2A);
  mutable Vec2 drawn_{};
  mutable float drawnScale_ = 0.0f;
};

}  // namespace eng
