#pragma once
// The canvas picture on plain byte buffers: RGBA bytes row after row, pixel (x, y) at
// byte (x + y * width) * 4. Stamps, line walks, clears and the coverage measure, with no
// engine calls. The number of transparent pixels is kept up to date by every routine, so
// the coverage value never needs a full pass while painting.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "canvas/CircleFootprint.h"
#include "canvas/PaintTypes.h"

namespace game {

class PaintBuffer {
 public:
  // Painting state, read by the routines as the canvas component sets it.
  Rgba8 paintColor{0, 0, 0, 0};
  bool useLockArea = false;
  int brushSize = 24;
  int brushSizeX1 = 48;
  int brushSizeXbrushSize = 576;
  int brushSizeX4 = 96;
  int brushSizeDiv4 = 6;
  float brushAlphaStrength = 0.01f;
  float brushAlphaLerpVal = 0.1f;
  /// Stamps left until the next coverage measurement.
  int checkAlphaValue = 30;
  /// The clearing image, same layout and length as the pixels when in use.
  std::vector<std::uint8_t> clearPixels;
  /// One 4-byte entry per pixel; the custom brush paints only where the first byte is 1.
  std::vector<std::uint8_t> lockMaskPixels;
  /// Called with the coverage value on every measurement.
  std::function<void(float)> onCoverage;

  /// brushSizeX1, brushSizeXbrushSize and brushSizeX4 from brushSize (brushSizeDiv4 untouched).
  void deriveBrushShape();
  /// Makes a zeroed w x h picture (negative sizes count as 0).
  void resize(int w, int h);
  /// Width in pixels.
  int width() const { return width_; }
  /// Height in pixels.
  int height() const { return height_; }
  /// The picture's bytes.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Raw write access; the whole picture then counts as changed and is recounted when needed.
  std::uint8_t* writablePixels();
  /// True when the clearing image matches the picture in size.
  bool hasClearingImage() const { return !pixels_.empty() && clearPixels.size() == pixels_.size(); }

  /// Every pixel = colour.
  void fill(Rgba8 colour);
  /// Every pixel = the clearing image's pixel (nothing without a clearing image).
  void copyClearingImage();
  /// Every pixel's alpha = 0, colours kept.
  void clearAlpha();

  /// Loads a brush image of w x h RGBA pixels and the bounds the custom stamp clamps to.
  void loadCustomBrush(const std::uint8_t* rgba, int w, int h);
  /// The loaded brush image.
  const std::vector<std::uint8_t>& customBrushBytes() const { return brush_; }
  /// The brush image's width in pixels.
  int customBrushWidth() const { return brushW_; }
  /// The brush image's height in pixels.
  int customBrushHeight() const { return brushH_; }
  /// Half the brush width, truncated: the stamp's offset from its centre, in x and in y.
  int customBrushWidthHalf() const { return brushHalf_; }
  /// The largest left column a custom stamp may start at.
  int texWidthMinusCustomBrushWidth() const { return width_ - brushW_; }
  /// The largest bottom row a custom stamp may start at.
  int texHeightMinusCustomBrushHeight() const { return height_ - brushH_; }

  /// Circle stamp centred on (x, y), then the coverage countdown.
  void drawCircle(int x, int y);
  /// Custom-brush stamp centred on (px, py), then the coverage countdown.
  void drawCustomBrush(int px, int py);
  /// Circle-shaped restore of all four bytes from the clearing image; no countdown.
  void eraseWithImage(int x, int y);
  /// Pattern stamp: paints nothing (there is no pattern data).
  void drawPatternCircle(int x, int y);
  /// Line walk from start to end stamping circles.
  void drawLine(int startX, int startY, int endX, int endY);
  /// The same with float points truncated toward zero.
  void drawLine(float startX, float startY, float endX, float endY);
  /// Line walk stamping the custom brush (float points, truncated).
  void drawLineWithBrush(float startX, float startY, float endX, float endY);
  /// Line walk restoring from the clearing image (float points, truncated).
  void eraseWithImageLine(float startX, float startY, float endX, float endY);
  /// Line walk with the pattern stamp (float points, truncated).
  void drawLineWithPattern(float startX, float startY, float endX, float endY);
  /// Pixel (x, y) = paintColor; ignored outside the picture.
  void drawPoint(int x, int y);
  /// The four bytes from byte index `pixel` = paintColor; ignored outside the buffer.
  void drawPoint(int pixel);

  /// The countdown, and every 30th call the coverage measurement.
  void checkAlphaPrecentage();
  /// Number of pixels whose alpha is 0.
  std::int64_t transparentCount();
  /// The coverage value as the measurement announces it.
  float coverageValue();
  /// The rectangle changed since the last call, and resets it.
  PixelRect takeDirty();

 private:
  std::uint8_t targetAlpha(std::size_t k) const;
  void ensureCount();
  void markDirty(int x0, int y0, int x1, int y1);
  /// Walks the circle footprint's clipped rows around (x, y); `span(byteOffset, pixels)`
  /// changes one row and returns how many pixels became transparent. Counts and marks dirty.
  template <class Span>
  void forEachFootprintSpan(int x, int y, Span&& span);
  bool circleFastPathFits() const;
  template <class Stamp>
  void walk(int startX, int startY, int endX, int endY, Stamp stamp);

  std::vector<std::uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  std::int64_t transparent_ = 0;
  bool countStale_ = false;
  PixelRect dirty_;
  CircleFootprint footprint_;
  std::vector<std::uint8_t> brush_;
  int brushW_ = 0;
  int brushH_ = 0;
  int brushHalf_ = 0;
};

}  // namespace game
