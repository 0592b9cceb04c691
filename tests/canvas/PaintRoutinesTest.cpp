// Edge cases of the canvas's pixel routines, on plain buffers.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "canvas/ByteMath.h"
#include "canvas/PaintBuffer.h"

namespace {

using game::PaintBuffer;
using game::Rgba8;
using Pixel = std::pair<int, int>;

// Paints on small buffers whose starting pixels are known and checks exactly which pixels change
// and to what value. Most tests start from a canvas with alpha 0, so any other alpha marks a
// painted pixel, which is how the helpers recover footprints, bounds and walks. Circle stamps and
// the erase read stored brush fields, so size and derived values must be set together before
// stamping: size 24 gives 48, 576, 2304 and 6. The remaining tests cover the byte blend and the
// coverage value with its countdown.
void setBrush(PaintBuffer& b, int size) {
  b.brushSize = size;
  b.brushSizeX1 = 2 * size;
  b.brushSizeXbrushSize = size * size;
  b.brushSizeX4 = 4 * size * size;
  b.brushSizeDiv4 = size / 4;
}

// Canvas of w x h, colour (10, 20, 30) with alpha 0 everywhere.
PaintBuffer transparentCanvas(int w, int h) {
  PaintBuffer b;
  b.resize(w, h);
  b.fill({10, 20, 30, 0});
  return b;
}

// Painting with alpha 0 leaves no trace here. The set orders pixels by x and then y, not by the
// order in which they were painted.
std::set<Pixel> paintedPixels(const PaintBuffer& b) {
  std::set<Pixel> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.pixels()[static_cast<std::size_t>(x + y * b.width()) * 4 + 3] != 0) out.insert({x, y});
  return out;
}

TEST(CanvasStamp, SmallBrushFootprints) {
  PaintBuffer b = transparentCanvas(20, 20);
  b.paintColor = {0, 0, 0, 200};
  setBrush(b, 1);
  b.drawCircle(10, 10);
  // Offsets run from -1 to 0 and must lie within distance 1, which rejects (-1,-1) with its
  // squared distance of 2 and leaves three pixels.
  EXPECT_EQ(paintedPixels(b), (std::set<Pixel>{{10, 9}, {9, 10}, {10, 10}}));

  PaintBuffer c = transparentCanvas(20, 20);
  c.paintColor = {0, 0, 0, 200};
  setBrush(c, 2);
  c.drawCircle(10, 10);
  // Offsets from -2 to 1 with a squared distance of at most 4 give the 3 x 3 block plus (-2,0) and
  // (0,-2), 11 in all.
  EXPECT_EQ(paintedPixels(c).size(), 11u);
  EXPECT_EQ(paintedPixels(c).count({12, 10}), 0u) << "offsets at +size are never painted";
  EXPECT_EQ(paintedPixels(c).count({8, 10}), 1u) << "-size is painted on the axes";
  EXPECT_EQ(paintedPixels(c).count({8, 9}), 0u);
}

TEST(CanvasStamp, ClipsAtEveryEdgeWithoutWrapping) {
  struct Case { int x, y; };
  for (Case c : {Case{0, 0}, Case{39, 0}, Case{0, 29}, Case{39, 29}, Case{-20, 15}, Case{60, 15}, Case{20, -23}, Case{20, 52}}) {
    PaintBuffer b = transparentCanvas(40, 30);
    b.paintColor = {0, 0, 0, 255};
    setBrush(b, 24);
    b.drawCircle(c.x, c.y);
    for (auto [px, py] : paintedPixels(b)) {
      const int dx = px - c.x, dy = py - c.y;
      // A pixel that wrapped would appear far from its centre: for the stamp at (39,0), x = 40
      // would land on (0,1), where dx is -39.
      ASSERT_TRUE(dx >= -24 && dx < 24 && dy >= -24 && dy < 24 && dx * dx + dy * dy <= 576)
          << "stamp at " << c.x << "," << c.y << " painted " << px << "," << py;
    }
  }
}

TEST(CanvasStamp, AlphaTargetsAndColoursKept) {
  PaintBuffer b = transparentCanvas(8, 8);
  b.clearPixels.assign(8 * 8 * 4, 77);
  // One differing alpha proves that the restore reads the clearing image pixel by pixel and not as
  // a single value.
  b.clearPixels[(3 + 3 * 8) * 4 + 3] = 128;
  setBrush(b, 2);
  b.paintColor = {1, 2, 3, 255};
  b.drawCircle(3, 3);
  EXPECT_EQ(b.pixels()[(3 + 3 * 8) * 4 + 3], 128) << "alpha 255 restores the clearing image's alpha";
  EXPECT_EQ(b.pixels()[(3 + 2 * 8) * 4 + 3], 77);
  b.paintColor = {1, 2, 3, 0};
  b.drawCircle(3, 3);
  EXPECT_EQ(b.pixels()[(3 + 3 * 8) * 4 + 3], 0);
  // The paint colour is (1, 2, 3) and the clearing image is full of 77, so unchanged 10, 20, 30
  // show that circle stamps write alpha only.
  for (std::size_t k = 0; k < b.pixels().size(); k += 4) {
    ASSERT_EQ(b.pixels()[k], 10);
    ASSERT_EQ(b.pixels()[k + 1], 20);
    ASSERT_EQ(b.pixels()[k + 2], 30);
  }
  PaintBuffer plain = transparentCanvas(8, 8);
  plain.paintColor = {0, 0, 0, 255};
  setBrush(plain, 2);
  plain.drawCircle(3, 3);
  EXPECT_EQ(plain.pixels()[(3 + 3 * 8) * 4 + 3], 255) << "without a clearing image alpha 255 paints 255";
}

TEST(CanvasStamp, EraseRestoresAllFourBytesOnlyWithClearingImage) {
  PaintBuffer b = transparentCanvas(8, 8);
  setBrush(b, 1);
  b.eraseWithImage(4, 4);
  EXPECT_TRUE(paintedPixels(b).empty());
  b.clearPixels.assign(8 * 8 * 4, 9);
  b.eraseWithImage(4, 4);
  EXPECT_EQ(paintedPixels(b), (std::set<Pixel>{{4, 3}, {3, 4}, {4, 4}}));
  EXPECT_EQ(b.pixels()[(4 + 4 * 8) * 4], 9);
  EXPECT_EQ(b.checkAlphaValue, 30) << "the restore runs no coverage countdown";
}

// A 4 x 4 opaque brush; returns the painted rows and columns.
std::pair<Pixel, Pixel> customStampBounds(int px, int py) {
  PaintBuffer b = transparentCanvas(100, 100);
  b.paintColor = {0, 0, 0, 255};
  // At full strength the blend factor is 255 * 0.01 = 2.55, and 2.55 * 255 = 650 wraps to 138.
  // That is not zero, so every stamped pixel still counts as painted.
  b.brushAlphaStrength = 1.0f;
  std::vector<std::uint8_t> brush(4 * 4 * 4, 255);
  b.loadCustomBrush(brush.data(), 4, 4);
  b.drawCustomBrush(px, py);
  const auto painted = paintedPixels(b);
  // The bounds start inside out, so the first painted pixel replaces all of them.
  int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
  for (auto [x, y] : painted) {
    x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y);
  }
  // Sixteen pixels in every case mean that the brush is pushed back inside at an edge, not cut
  // off.
  EXPECT_EQ(painted.size(), 16u);
  return {{y0, y1}, {x0, x1}};
}

TEST(CanvasCustomBrush, CornerClampsNeverPaintRowZero) {
  struct Case { int px, py; Pixel rows, cols; };
  // A stamp starts half a brush before its point, so 50 covers 48 to 51. Near the far edge 97 to
  // 100 shifts to 96 to 99. Columns may start at 0 but rows start at 1: py = 2 would fit rows 0 to
  // 3 and still gives 1 to 4.
  for (Case c : {Case{50, 50, {48, 51}, {48, 51}}, Case{0, 0, {1, 4}, {0, 3}}, Case{99, 99, {96, 99}, {96, 99}},
                 Case{-40, 2, {1, 4}, {0, 3}}, Case{97, 3, {1, 4}, {95, 98}}}) {
    EXPECT_EQ(customStampBounds(c.px, c.py), std::make_pair(c.rows, c.cols)) << c.px << "," << c.py;
  }
}

TEST(CanvasCustomBrush, BlendSkipsAndLockMask) {
  PaintBuffer b = transparentCanvas(20, 20);
  b.paintColor = {0, 0, 0, 255};
  std::vector<std::uint8_t> brush(2 * 2 * 4, 255);
  // The first brush pixel lands on (9,9), because a 2 x 2 brush at (10,10) covers 9 to 10 both
  // ways.
  brush[3] = 0;  // top-left brush pixel transparent
  b.loadCustomBrush(brush.data(), 2, 2);
  b.drawCustomBrush(10, 10);
  EXPECT_EQ(b.pixels()[(9 + 9 * 20) * 4 + 3], 0) << "a brush pixel with alpha 0 leaves the canvas alone";
  EXPECT_EQ(b.pixels()[(10 + 9 * 20) * 4 + 3], 6) << "0 + 0.01 * 255 * 0.01 * 255, truncated";
  EXPECT_FLOAT_EQ(b.brushAlphaLerpVal, 0.01f * 255.0f * 0.01f);

  PaintBuffer locked = transparentCanvas(20, 20);
  locked.paintColor = {0, 0, 0, 255};
  locked.useLockArea = true;
  // With the lock in use, a mask byte of 0 blocks its pixel. Setting the first byte of (10,9) to 1
  // opens that pixel alone.
  locked.lockMaskPixels.assign(20 * 20 * 4, 0);
  locked.loadCustomBrush(brush.data(), 2, 2);
  locked.drawCustomBrush(10, 10);
  EXPECT_TRUE(paintedPixels(locked).empty());
  locked.lockMaskPixels[(10 + 9 * 20) * 4] = 1;
  locked.drawCustomBrush(10, 10);
  EXPECT_EQ(paintedPixels(locked), (std::set<Pixel>{{10, 9}}));
}

TEST(CanvasByteMath, ByteLerpTruncatesAndWraps) {
  struct Case { int a, b; float t; int want; };
  // The result is cut to a whole number and keeps its low eight bits: 0 + 2.55 * 255 = 650 becomes
  // 138, 255 + 255 = 510 becomes 254, and 10 - 9.9 = 0.1 becomes 0.
  for (Case c : {Case{200, 100, 0.5f, 150}, Case{0, 255, 2.55f, 138}, Case{0, 255, 0.0255f, 6}, Case{10, 0, 0.99f, 0},
                 Case{255, 0, -1.0f, 254}, Case{7, 7, 123.0f, 7}}) {
    EXPECT_EQ(game::byteLerp(static_cast<std::uint8_t>(c.a), static_cast<std::uint8_t>(c.b), c.t), c.want)
        << c.a << " " << c.b << " " << c.t;
  }
  // The alpha of 9 has no counterpart in the call, so only the three colour bytes decide.
  EXPECT_TRUE(game::isSameColor({1, 2, 3, 9}, 1, 2, 3));
  EXPECT_FALSE(game::isSameColor({1, 2, 3, 9}, 1, 2, 4));
}

// The walk's stamps, made visible with a 1 x 1 custom brush away from row 0.
std::vector<Pixel> walkStamps(Pixel from, Pixel to, int spacing) {
  PaintBuffer b = transparentCanvas(20, 20);
  b.paintColor = {0, 0, 0, 255};
  b.brushAlphaStrength = 1.0f;
  b.brushSizeDiv4 = spacing;
  std::vector<std::uint8_t> dot{255, 255, 255, 255};
  b.loadCustomBrush(dot.data(), 1, 1);
  // Both ends are shifted by 5 because custom brushes never paint row 0; the shift is taken off
  // again when the pixels are collected.
  b.drawLineWithBrush(static_cast<float>(from.first + 5), static_cast<float>(from.second + 5),
                      static_cast<float>(to.first + 5), static_cast<float>(to.second + 5));
  std::vector<Pixel> out;
  for (auto [x, y] : paintedPixels(b)) out.push_back({x - 5, y - 5});
  // One painted pixel per counted stamp means that no position was stamped twice and none was
  // lost. The walk has to stay below 30 stamps, where the countdown resets.
  EXPECT_EQ(static_cast<std::size_t>(30 - b.checkAlphaValue), out.size());
  return out;
}

TEST(CanvasLineWalk, SpacingCountsFromTheStart) {
  // The start counts as the first position, and spacing n stamps every (n + 1)th. Here the walk is
  // (0,0) (1,0) (2,0) (3,0) (3,1), so spacing 1 picks the second and fourth.
  EXPECT_EQ(walkStamps({0, 0}, {3, 1}, 1), (std::vector<Pixel>{{1, 0}, {3, 0}}));
  EXPECT_EQ(walkStamps({0, 0}, {3, 1}, 0), (std::vector<Pixel>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}));
  EXPECT_EQ(walkStamps({4, 4}, {4, 4}, 0), (std::vector<Pixel>{{4, 4}}));
  EXPECT_TRUE(walkStamps({4, 4}, {4, 4}, 6).empty());
  // With spacing 6 the seventh position is stamped: counting down from x = 10, that is x = 4. The
  // list is sorted, so it does not show the walk's direction.
  EXPECT_EQ(walkStamps({10, 3}, {3, 3}, 6), (std::vector<Pixel>{{4, 3}}));
}

TEST(CanvasCoverage, ValueFromTransparentShare) {
  struct Case { int transparent; float want; };
  // The value is twice the transparent percentage minus 100, so 95 of 100 gives 90 and half gives
  // 0.
  for (Case c : {Case{95, 90.0f}, Case{90, 80.0f}, Case{100, 100.0f}, Case{0, -100.0f}, Case{50, 0.0f}}) {
    PaintBuffer b = transparentCanvas(10, 10);
    b.paintColor = {0, 0, 0, 1};
    for (int i = c.transparent; i < 100; ++i) b.drawPoint(i % 10, i / 10);
    EXPECT_FLOAT_EQ(b.coverageValue(), c.want) << c.transparent;
  }
  PaintBuffer empty;
  // A buffer without pixels has no share to divide by and reports 0.
  EXPECT_EQ(empty.coverageValue(), 0.0f);
}

TEST(CanvasCoverage, CountdownRaisesOnEveryThirtiethStamp) {
  PaintBuffer b = transparentCanvas(64, 64);
  b.clearPixels.assign(64 * 64 * 4, 255);
  b.paintColor = {0, 0, 0, 255};
  setBrush(b, 3);
  std::vector<std::pair<int, float>> raised;
  int stamp = 0;
  // The callback reads the loop's counter by reference, so each entry records which stamp raised
  // it.
  b.onCoverage = [&](float v) { raised.push_back({stamp, v}); };
  for (stamp = 1; stamp <= 60; ++stamp) b.drawCircle(stamp, 32);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].first, 30);
  EXPECT_EQ(raised[1].first, 60);
  // The 30 stamps at x = 1..30 cover a band 6 high from x = -2 to 32 (radius test included).
  const float n = 64 * 64;
  // Counted straight after stamp 60, so it matches the second raised value, which already includes
  // that stamp's own pixels.
  const float z = static_cast<float>(b.transparentCount());
  // The two factors of 4 cancel, which leaves the same share formula as in the test above.
  EXPECT_FLOAT_EQ(raised[1].second, (2 * z - n) / (n * 4) * 100 * 4);
  b.onCoverage = nullptr;
  for (int i = 0; i < 30; ++i) b.drawCircle(5, 5);
  EXPECT_EQ(b.checkAlphaValue, 30) << "without a listener the countdown still runs and resets";
}

}  // namespace
