/*
 * Paints an RGBA byte picture with circle, eraser and custom-brush stamps, and strings them into
 * lines through one shared walk. Two pieces of state follow the painting: the number of pixels
 * with alpha 0, adjusted by differences or marked stale for a later recount, and the dirty
 * rectangle, which grows until takeDirty hands it over. Circle and custom-brush stamps also tick a
 * countdown that ends in a coverage announcement. After brushSize changes, deriveBrushShape has to
 * run before the fast circle path can be used again.
 */
#include "canvas/PaintBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "canvas/ByteMath.h"
#include "canvas/LiteralPaint.h"
#include "canvas/PixelSpans.h"

namespace game {

namespace {
// Beyond this the footprint table would be huge; such sizes take the cell-by-cell stamp.
constexpr int kMaxFastBrush = 16384;
}  // namespace

void PaintBuffer::deriveBrushShape() {
  // Wrapping products, as a 32-bit int would give them, for absurd editor values.
  const auto b = static_cast<std::uint32_t>(brushSize);
  // Size 24 gives 48, 576 and 2304: the side of the stamp's square, the squared radius and the
  // square's cell count. At 65536 the square wraps to 0, which circleFastPathFits detects through
  // brushSizeX4.
  brushSizeX1 = static_cast<int>(2u * b);
  brushSizeXbrushSize = static_cast<int>(b * b);
  brushSizeX4 = static_cast<int>(4u * b * b);
}

void PaintBuffer::resize(int w, int h) {
  width_ = std::max(w, 0);
  height_ = std::max(h, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  // The bytes were just zeroed, so the count is known without a scan.
  transparent_ = static_cast<std::int64_t>(width_) * height_;
  countStale_ = false;
  dirty_ = {0, 0, width_, height_};
}

// The count and dirty area are marked when the pointer is taken, not when it is written through.
// Take it afresh for each batch of writes, and drop it before resize, which may move the storage.
std::uint8_t* PaintBuffer::writablePixels() {
  countStale_ = true;
  dirty_ = {0, 0, width_, height_};
  return pixels_.data();
}

void PaintBuffer::fill(Rgba8 colour) {
  const std::uint8_t q[4] = {colour.r, colour.g, colour.b, colour.a};
  for (std::size_t k = 0; k < pixels_.size(); k += 4) std::memcpy(&pixels_[k], q, 4);
  transparent_ = colour.a == 0 ? static_cast<std::int64_t>(width_) * height_ : 0;
  countStale_ = false;
  dirty_ = {0, 0, width_, height_};
}

// The length comes from the picture, so clearPixels must hold at least that many bytes. The copied
// alphas are not examined here, hence the stale count.
void PaintBuffer::copyClearingImage() {
  if (!hasClearingImage()) return;
  std::memcpy(pixels_.data(), clearPixels.data(), pixels_.size());
  countStale_ = true;
  dirty_ = {0, 0, width_, height_};
}

void PaintBuffer::clearAlpha() {
  for (std::size_t k = 3; k < pixels_.size(); k += 4) pixels_[k] = 0;
  transparent_ = static_cast<std::int64_t>(width_) * height_;
  countStale_ = false;
  dirty_ = {0, 0, width_, height_};
}

void PaintBuffer::loadCustomBrush(const std::uint8_t* rgba, int w, int h) {
  brushW_ = std::max(w, 0);
  brushH_ = std::max(h, 0);
  const std::size_t bytes = static_cast<std::size_t>(brushW_) * static_cast<std::size_t>(brushH_) * 4;
  brush_.assign(rgba, rgba + (rgba ? bytes : 0));
  // A null image becomes a brush with alpha 0 throughout, which drawCustomBrush skips pixel by
  // pixel.
  if (!rgba) brush_.assign(bytes, 0);
  brushHalf_ = static_cast<int>(static_cast<float>(brushW_) * 0.5f);
}

// Paint alpha 255 means "restore": the target is the clearing image's own alpha at that pixel.
// Lower values are used as they are. k is the byte index of the pixel's first channel.
std::uint8_t PaintBuffer::targetAlpha(std::size_t k) const {
  // Without a clearing image there is nothing to restore, so alpha 255 paints 255.
  return paintColor.a == 255 && hasClearingImage() ? clearPixels[k + 3] : paintColor.a;
}

// Routines that add a difference call this before touching pixels, so the difference is applied to
// an exact count.
void PaintBuffer::ensureCount() {
  if (!countStale_) return;
  transparent_ = countTransparent(pixels_.data(), pixels_.size());
  countStale_ = false;
}

void PaintBuffer::markDirty(int x0, int y0, int x1, int y1) { dirty_.unite({x0, y0, x1, y1}); }

// Compares the derived values with brushSize in 64 bits, which catches both wrapped products and a
// size changed without deriveBrushShape. If 24 becomes 30 alone, brushSizeX1 is still 48 instead
// of 60 and the slower stamp is taken.
bool PaintBuffer::circleFastPathFits() const {
  const std::int64_t b = brushSize;
  return b > 0 && b <= kMaxFastBrush && brushSizeX1 == 2 * b && brushSizeX4 == 4 * b * b;
}

// Cuts the circle into one horizontal run per row, clipped to the picture. `span` receives a byte
// index and a pixel count, and returns the change in transparent pixels. With y 10 and size 24 the
// rows would start at -14, so painting begins at picture row 0 with footprint row 14. The
// footprint table is rebuilt only when the size or squared radius differs.
template <class Span>
void PaintBuffer::forEachFootprintSpan(int x, int y, Span&& span) {
  const int b = brushSize;
  if (footprint_.size() != b || footprint_.radiusSq() != brushSizeXbrushSize) footprint_.build(b, brushSizeXbrushSize);
  ensureCount();
  const std::int64_t py0 = std::max<std::int64_t>(static_cast<std::int64_t>(y) - b, 0);
  const std::int64_t py1 = std::min<std::int64_t>(static_cast<std::int64_t>(y) + b, height_);
  std::int64_t changed = 0;
  // Starts inverted, so a stamp wholly outside the picture leaves maxX below minX and marks
  // nothing dirty.
  std::int64_t minX = width_, maxX = -1;
  for (std::int64_t py = py0; py < py1; ++py) {
    const int row = static_cast<int>(py - y + b);
    const std::int64_t lo = std::max<std::int64_t>(static_cast<std::int64_t>(x) + footprint_.left(row), 0);
    const std::int64_t hi = std::min<std::int64_t>(static_cast<std::int64_t>(x) + footprint_.right(row), width_ - 1);
    if (lo > hi) continue;
    changed += span(static_cast<std::size_t>(lo + py * width_) * 4, static_cast<int>(hi - lo + 1));
    minX = std::min(minX, lo);
    maxX = std::max(maxX, hi);
  }
  transparent_ += changed;
  if (maxX >= minX) markDirty(static_cast<int>(minX), static_cast<int>(py0), static_cast<int>(maxX + 1), static_cast<int>(py1));
}

void PaintBuffer::drawCircle(int x, int y) {
  if (!circleFastPathFits()) {
    literal::stampCircle(*this, x, y);
    checkAlphaPrecentage();
    return;
  }
  // The same choice as targetAlpha, made once per stamp so that whole runs can be handled
  // together.
  const bool restore = paintColor.a == 255 && hasClearingImage();
  forEachFootprintSpan(x, y, [&](std::size_t k, int n) {
    return restore ? spanCopyAlpha(&pixels_[k], &clearPixels[k], n) : spanSetAlpha(&pixels_[k], n, paintColor.a);
  });
  checkAlphaPrecentage();
}

void PaintBuffer::eraseWithImage(int x, int y) {
  if (!hasClearingImage()) return;
  if (!circleFastPathFits()) {
    literal::stampErase(*this, x, y);
    return;
  }
  forEachFootprintSpan(x, y, [&](std::size_t k, int n) { return spanCopyPixels(&pixels_[k], &clearPixels[k], n); });
}

void PaintBuffer::drawCustomBrush(int px, int py) {
  // The corner clamps assume the brush fits; a brush that does not paints nothing.
  if (brushW_ > 0 && brushH_ > 0 && brushW_ <= width_ && brushH_ < height_) {
    ensureCount();
    // Near an edge the brush is shifted inward whole, not clipped: px 5 with a half size of 32
    // gives -27, which becomes 0.
    int x0 = px - brushHalf_;
    if (x0 < 0) x0 = 0;
    else if (x0 + brushW_ >= width_) x0 = width_ - brushW_;
    int y0 = py - brushHalf_;
    if (y0 < 1) y0 = 1;
    else if (y0 + brushH_ >= height_) y0 = height_ - brushH_;
    const bool lock = useLockArea && lockMaskPixels.size() == pixels_.size();
    const bool lockedOut = useLockArea && !lock;  // a lock mask that was never made allows nothing
    std::int64_t changed = 0;
    for (int i = 0; i < brushH_ && !lockedOut; ++i) {
      const std::uint8_t* brushRow = &brush_[static_cast<std::size_t>(i) * brushW_ * 4];
      const std::size_t rowStart = (static_cast<std::size_t>(y0 + i) * width_ + x0) * 4;
      for (int j = 0; j < brushW_; ++j) {
        const std::uint8_t a = brushRow[j * 4 + 3];
        if (a == 0) continue;
        const std::size_t k = rowStart + static_cast<std::size_t>(j) * 4;
        if (lock && lockMaskPixels[k] != 1) continue;
        const float strengthTimesA = brushAlphaStrength * static_cast<float>(a);
        // Strength 0.2 with brush alpha 250 gives 50, then 0.5, so the pixel's alpha moves halfway
        // to its target.
        brushAlphaLerpVal = strengthTimesA * 0.01f;
        const std::uint8_t cur = pixels_[k + 3];
        const std::uint8_t next = byteLerp(cur, targetAlpha(k), brushAlphaLerpVal);
        pixels_[k + 3] = next;
        // Adds 1 when a pixel becomes transparent, subtracts 1 when it stops being so, and
        // otherwise adds 0: going from 0 to 40 gives 0 - 1.
        changed += (next == 0) - (cur == 0);
      }
    }
    transparent_ += changed;
    markDirty(x0, y0, x0 + brushW_, y0 + brushH_);
  }
  checkAlphaPrecentage();
}

void PaintBuffer::drawPatternCircle(int, int) {}

// Steps along one axis at a time and stamps when more than brushSizeDiv4 pixels have been visited
// since the last stamp. At 6, that is the 7th pixel, the 14th and so on, so a shorter segment
// stamps nothing and the end point is stamped only if one is due. From (0, 0) to (2, 1) the error
// runs 1, 0, -1, 1 and visits (1, 0), (2, 0), (2, 1).
template <class Stamp>
void PaintBuffer::walk(int startX, int startY, int endX, int endY, Stamp stamp) {
  const int sx = endX > startX ? 1 : -1;
  const int sy = endY > startY ? 1 : -1;
  // 64-bit differences keep far-apart int coordinates from overflowing.
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(endX) - startX);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(endY) - startY);
  std::int64_t err = dx - dy;
  int n = 0;
  int x = startX, y = startY;
  for (;;) {
    if (++n > brushSizeDiv4) {
      stamp(x, y);
      n = 0;
    }
    if (x == endX && y == endY) return;
    const std::int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    } else if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

void PaintBuffer::drawLine(int startX, int startY, int endX, int endY) {
  walk(startX, startY, endX, endY, [this](int x, int y) { drawCircle(x, y); });
}

void PaintBuffer::drawLine(float startX, float startY, float endX, float endY) {
  drawLine(truncToInt(startX), truncToInt(startY), truncToInt(endX), truncToInt(endY));
}

void PaintBuffer::drawLineWithBrush(float startX, float startY, float endX, float endY) {
  walk(truncToInt(startX), truncToInt(startY), truncToInt(endX), truncToInt(endY),
       [this](int x, int y) { drawCustomBrush(x, y); });
}

void PaintBuffer::eraseWithImageLine(float startX, float startY, float endX, float endY) {
  walk(truncToInt(startX), truncToInt(startY), truncToInt(endX), truncToInt(endY),
       [this](int x, int y) { eraseWithImage(x, y); });
}

void PaintBuffer::drawLineWithPattern(float startX, float startY, float endX, float endY) {
  walk(truncToInt(startX), truncToInt(startY), truncToInt(endX), truncToInt(endY),
       [this](int x, int y) { drawPatternCircle(x, y); });
}

void PaintBuffer::drawPoint(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  drawPoint(static_cast<int>((static_cast<std::size_t>(y) * width_ + x) * 4));
}

void PaintBuffer::drawPoint(int pixel) {
  // All four bytes must lie inside the buffer, so an index in the last three bytes is refused.
  if (pixel < 0 || static_cast<std::size_t>(pixel) + 4 > pixels_.size()) return;
  ensureCount();
  // A byte index off the pixel grid touches two pixels' alphas; recount rather than guess.
  const bool aligned = pixel % 4 == 0;
  const std::uint8_t oldA = aligned ? pixels_[static_cast<std::size_t>(pixel) + 3] : 0;
  const std::uint8_t q[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  std::memcpy(&pixels_[static_cast<std::size_t>(pixel)], q, 4);
  if (!aligned) {
    countStale_ = true;
    dirty_ = {0, 0, width_, height_};
    return;
  }
  transparent_ += (paintColor.a == 0) - (oldA == 0);
  // In a picture 800 wide, byte index 6408 is pixel 1602, which is column 2 of row 2.
  const int p = pixel / 4;
  markDirty(p % width_, p / width_, p % width_ + 1, p / width_ + 1);
}

// Announces on the call that brings the countdown to exactly 0, then once per 30 calls, so a long
// line of stamps does not notify its listener at each one.
void PaintBuffer::checkAlphaPrecentage() {
  if (--checkAlphaValue != 0) return;
  checkAlphaValue = 30;
  const float value = coverageValue();
  if (onCoverage) onCoverage(value);
}

std::int64_t PaintBuffer::transparentCount() {
  ensureCount();
  return transparent_;
}

float PaintBuffer::coverageValue() {
  const std::size_t bytes = pixels_.size();
  if (bytes < 4) return 0.0f;
  const std::int64_t n = static_cast<std::int64_t>(bytes / 4);
  // Transparent pixels minus the rest. With 75 of 100 transparent this is 50, and 50 / 400 * 100 *
  // 4 gives 50. An even split gives 0, and a picture without transparent pixels gives -100.
  const std::int64_t sum = 2 * transparentCount() - n;
  return static_cast<float>(sum) / static_cast<float>(bytes) * 100.0f * 4.0f;
}

// Reading also resets the rectangle, so the caller must use the result: the same change is not
// reported twice.
PixelRect PaintBuffer::takeDirty() {
  const PixelRect r = dirty_;
  dirty_ = {};
  return r;
}

}  // namespace game
