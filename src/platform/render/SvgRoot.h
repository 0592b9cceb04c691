#pragma once
// The root <svg> tag of a sprite's text: its declared size and view box, and the text of one band
// of rows of its picture, so a large picture can be rasterised by several workers at once.
#include <string>

namespace eng {

class SvgRoot {
 public:
  /// Reads the root tag of `svg` (the first one outside comments).
  explicit SvgRoot(const std::string& svg);
  /// A length attribute ("540", "540px") of the root tag; only lengths the rasteriser reads the
  /// same way count (it leaks a picture it finds no size for).
  bool length(const char* attr, float& out) const;
  /// The text that rasterises, at `w` x (`y1` - `y0`), rows `y0` to `y1` of the picture made at
  /// `w` x `h`, pixel for pixel (empty: this sprite cannot be cut so).
  std::string band(int w, int h, int y0, int y1) const;
  /// The text that rasterises at `w` x `h` filling it, stretched if that is another shape than
  /// the sprite's (empty: it has no view box to stretch).
  std::string stretched(int w, int h) const;

 private:
  std::string svg_;
  size_t start_ = std::string::npos, end_ = std::string::npos;  // the tag, without its closing '>'
  std::string tag_;
};

}  // namespace eng
