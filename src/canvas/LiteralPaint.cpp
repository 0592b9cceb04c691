/*
 * Paints by visiting the brush cells one after another and writing straight into the buffer's
 * bytes. Two templates carry the work: forEachCell turns a brush centre into byte offsets that lie
 * inside the canvas, and walk calls a stamp at spaced points along a line. Circle and custom
 * stamps change alpha alone, while erasing restores all four bytes. The draw routines follow each
 * stamp with the coverage countdown; erasing leaves it untouched.
 */
#include "canvas/LiteralPaint.h"

#include <cstdint>
#include <cstdlib>

#include "canvas/ByteMath.h"

namespace game::literal {

namespace {

// A paint alpha of 255 brings back the clearing image's own alpha where there is one; a lower
// alpha is used as it is.
std::uint8_t target(const PaintBuffer& buf, std::size_t k) {
  return buf.paintColor.a == 255 && buf.hasClearingImage() ? buf.clearPixels[k + 3] : buf.paintColor.a;
}

// Calls fn(k) for every painted cell of the circle brush, in cell order.
template <class Fn>
void forEachCell(const PaintBuffer& buf, int x, int y, Fn fn) {
  if (buf.brushSizeX1 == 0) return;
  for (std::int64_t c = 0; c < buf.brushSizeX4; ++c) {
    const std::int64_t row = c / buf.brushSizeX1;
    const std::int64_t dx = c - row * buf.brushSizeX1 - buf.brushSize;
    // With brushSizeX1 at 6 and brushSize at 3, cell 8 falls in row 1, giving dx = -1 and dy = -2.
    const std::int64_t dy = row - buf.brushSize;
    if (dx * dx + dy * dy > buf.brushSizeXbrushSize) continue;
    const std::int64_t px = x + dx, py = y + dy;
    if (px < 0 || py < 0 || px >= buf.width() || py >= buf.height()) continue;
    fn(static_cast<std::size_t>(px + py * buf.width()) * 4);
  }
}

// Moves along one axis per step, so a line from (0,0) to (2,2) takes four steps. With
// brushSizeDiv4 at 2, the third, sixth and ninth points get a stamp; the count starts afresh on
// each call.
template <class Stamp>
void walk(const PaintBuffer& buf, int startX, int startY, int endX, int endY, Stamp stamp) {
  const int sx = endX > startX ? 1 : -1;
  const int sy = endY > startY ? 1 : -1;
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(endX) - startX);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(endY) - startY);
  std::int64_t err = dx - dy;
  int n = 0;
  int x = startX, y = startY;
  while (true) {
    n = n + 1;
    if (n > buf.brushSizeDiv4) {
      stamp(x, y);
      n = 0;
    }
    if (x == endX && y == endY) break;
    const std::int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err = err - dy;
      x = x + sx;
    } else if (e2 < dx) {
      err = err + dx;
      y = y + sy;
    }
  }
}

}  // namespace

void stampCircle(PaintBuffer& buf, int x, int y) {
  std::uint8_t* px = buf.writablePixels();
  forEachCell(buf, x, y, [&](std::size_t k) { px[k + 3] = target(buf, k); });
}

void stampErase(PaintBuffer& buf, int x, int y) {
  if (!buf.hasClearingImage()) return;
  std::uint8_t* px = buf.writablePixels();
  forEachCell(buf, x, y, [&](std::size_t k) {
    for (std::size_t b = 0; b < 4; ++b) px[k + b] = buf.clearPixels[k + b];
  });
}

void drawCircle(PaintBuffer& buf, int x, int y) {
  stampCircle(buf, x, y);
  checkAlphaPrecentage(buf);
}

void drawCustomBrush(PaintBuffer& buf, int px, int py) {
  const int w = buf.width(), h = buf.height();
  const int bw = buf.customBrushWidth(), bh = buf.customBrushHeight();
  if (bw > 0 && bh > 0 && bw <= w && bh < h) {
    std::uint8_t* pixels = buf.writablePixels();
    int x = px - buf.customBrushWidthHalf();
    int y = py - buf.customBrushWidthHalf();
    // Near an edge the stamp is shifted to stay inside the canvas, so it is no longer centred on
    // the point.
    if (x < 0) x = 0;
    else if (x + bw >= w) x = buf.texWidthMinusCustomBrushWidth();
    if (y < 1) y = 1;
    else if (y + bh >= h) y = buf.texHeightMinusCustomBrushHeight();
    for (int i = 0; i < bh; ++i) {
      for (int j = 0; j < bw; ++j) {
        const std::uint8_t a = buf.customBrushBytes()[static_cast<std::size_t>(j + i * bw) * 4 + 3];
        if (a == 0) continue;
        const std::size_t k = (static_cast<std::size_t>(y + i) * w + x + j) * 4;
        // With the lock on, only pixels whose mask entry is 1 take paint; a mask of the wrong size
        // blocks them all.
        if (buf.useLockArea && (buf.lockMaskPixels.size() != buf.pixels().size() || buf.lockMaskPixels[k] != 1)) continue;
        // Strength 0.5 with a brush alpha of 100 gives an amount of 0.5, half the way to the
        // target alpha.
        const float strengthTimesA = buf.brushAlphaStrength * static_cast<float>(a);
        buf.brushAlphaLerpVal = strengthTimesA * 0.01f;
        pixels[k + 3] = byteLerp(pixels[k + 3], target(buf, k), buf.brushAlphaLerpVal);
      }
    }
  }
  checkAlphaPrecentage(buf);
}

void drawLine(PaintBuffer& buf, int startX, int startY, int endX, int endY) {
  walk(buf, startX, startY, endX, endY, [&](int x, int y) { drawCircle(buf, x, y); });
}

void drawLineWithBrush(PaintBuffer& buf, float startX, float startY, float endX, float endY) {
  walk(buf, truncToInt(startX), truncToInt(startY), truncToInt(endX), truncToInt(endY),
       [&](int x, int y) { drawCustomBrush(buf, x, y); });
}

void eraseWithImageLine(PaintBuffer& buf, float startX, float startY, float endX, float endY) {
  walk(buf, truncToInt(startX), truncToInt(startY), truncToInt(endX), truncToInt(endY),
       [&](int x, int y) { stampErase(buf, x, y); });
}

// Clear pixels add one and others take one off, so the result runs from -100 to 100: three clear
// pixels out of four give 2 / 16 * 400 = 50.
float coverageValue(const PaintBuffer& buf) {
  const auto& p = buf.pixels();
  const int length = static_cast<int>(p.size());
  if (length < 4) return 0.0f;
  int sum = 0;
  for (int j = 3; j < length; j += 4) sum = p[static_cast<std::size_t>(j)] == 0 ? sum + 1 : sum - 1;
  return static_cast<float>(sum) / static_cast<float>(length) * 100.0f * 4.0f;
}

void checkAlphaPrecentage(PaintBuffer& buf) {
  buf.checkAlphaValue = buf.checkAlphaValue - 1;
  if (buf.checkAlphaValue != 0) return;
  // Reloaded before the callback, so a handler that paints counts down from 30 again.
  buf.checkAlphaValue = 30;
  const float value = coverageValue(buf);
  if (buf.onCoverage) buf.onCoverage(value);
}

}  // namespace game::literal
