// The fast routines against the literal ones, byte for byte, on random canvases and strokes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "canvas/LiteralPaint.h"
#include "canvas/PaintBuffer.h"
#include "canvas/PixelSpans.h"

namespace {

using game::PaintBuffer;

// Applies the same random operations to two identically prepared buffers, one through
// PaintBuffer's own methods and one through the literal functions, and demands equal results after
// each operation. Besides the pixels it compares the countdown, the last blend value, the raised
// coverage values and the coverage computed on demand. The dirty rectangles are checked on the way
// by keeping a copy up to date from them alone. Two further tests hold the transparent-pixel count
// against a plain recount. Generators have fixed seeds, so a reported seed or step can be run
// again with the same standard library.
struct Pair {
  PaintBuffer fast;
  PaintBuffer slow;
  std::vector<float> fastRaised;
  std::vector<float> slowRaised;
};

// Draws each random value once and then writes it to both buffers, so they start equal. The
// generator is passed by reference and goes on to supply the operations, so adding a draw here
// changes the strokes of every seed.
void randomise(std::mt19937& rng, Pair& p) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int w = pick(1, 70), h = pick(1, 70);
  std::vector<std::uint8_t> start(static_cast<std::size_t>(w) * h * 4), clear(start.size()), lock(start.size());
  // About a quarter of the bytes are forced to zero. Evenly spread bytes would make only one alpha
  // in 256 transparent and hardly exercise the transparent count.
  for (auto& v : start) v = static_cast<std::uint8_t>(pick(0, 3) == 0 ? 0 : pick(0, 255));
  for (auto& v : clear) v = static_cast<std::uint8_t>(pick(0, 2) == 0 ? 0 : pick(0, 255));
  for (auto& v : lock) v = static_cast<std::uint8_t>(pick(0, 1));
  const int size = pick(0, 9) == 0 ? pick(-3, 0) : pick(1, 40);
  // In one case out of eight the derived brush fields do not match the size, so a routine that
  // recomputes them instead of reading the stored ones gives a different picture.
  const bool consistent = pick(0, 7) != 0;
  const bool withClear = pick(0, 3) != 0;
  const bool useLock = pick(0, 3) == 0;
  // The brush never exceeds the canvas: a canvas 5 wide gets a brush 1 to 5 wide, and a large one
  // at most 12.
  const int bw = pick(1, std::max(1, std::min(w, 12))), bh = pick(1, std::max(1, std::min(h, 12)));
  std::vector<std::uint8_t> brush(static_cast<std::size_t>(bw) * bh * 4);
  for (auto& v : brush) v = static_cast<std::uint8_t>(pick(0, 2) == 0 ? 0 : pick(0, 255));
  const std::uint8_t alphas[] = {0, 255, 128, 1, 254};
  // Alpha 0 and 255 follow paths of their own, so two draws out of three take a value from the
  // list of extremes.
  const std::uint8_t alpha = pick(0, 2) == 0 ? static_cast<std::uint8_t>(pick(0, 255)) : alphas[pick(0, 4)];
  const float strengths[] = {0.01f, 0.5f, 1.0f, 0.003f, 2.0f};
  const float strength = strengths[pick(0, 4)];
  const int countdown = pick(1, 30);
  const int x1 = consistent ? 2 * size : pick(-5, 20);
  const int xx = consistent ? size * size : pick(-5, 500);
  const int x4 = consistent ? 4 * size * size : pick(0, 900);
  // Zero spacing makes a walk stamp at every position. Sizes below 4 give it as well.
  const int div4 = pick(0, 9) == 0 ? 0 : size / 4;
  for (PaintBuffer* b : {&p.fast, &p.slow}) {
    b->resize(w, h);
    std::memcpy(b->writablePixels(), start.data(), start.size());
    if (withClear) b->clearPixels = clear;
    b->lockMaskPixels = lock;
    b->useLockArea = useLock;
    b->brushSize = size;
    b->brushSizeX1 = x1;
    b->brushSizeXbrushSize = xx;
    b->brushSizeX4 = x4;
    b->brushSizeDiv4 = div4;
    b->paintColor = {9, 8, 7, alpha};
    b->brushAlphaStrength = strength;
    b->loadCustomBrush(brush.data(), bw, bh);
    b->checkAlphaValue = countdown;
  }
  // The callbacks hold a reference to this Pair, so it must not be copied, moved or destroyed
  // while its buffers are still painting.
  p.fast.onCoverage = [&p](float v) { p.fastRaised.push_back(v); };
  p.slow.onCoverage = [&p](float v) { p.slowRaised.push_back(v); };
  (void)p.fast.takeDirty();
}

void expectSame(Pair& p, int seed) {
  ASSERT_EQ(p.fast.pixels(), p.slow.pixels()) << "seed " << seed;
  ASSERT_EQ(p.fast.checkAlphaValue, p.slow.checkAlphaValue) << "seed " << seed;
  ASSERT_EQ(p.fast.brushAlphaLerpVal, p.slow.brushAlphaLerpVal) << "seed " << seed;
  ASSERT_EQ(p.fastRaised, p.slowRaised) << "seed " << seed;
  ASSERT_EQ(p.fast.coverageValue(), game::literal::coverageValue(p.slow)) << "seed " << seed;
}

TEST(CanvasFastVsLiteral, RandomStampsAndWalks) {
  for (int seed = 0; seed < 1500; ++seed) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Pair p;
    randomise(rng, p);
    // Texture copy kept current with the dirty rectangles alone.
    std::vector<std::uint8_t> uploaded = p.fast.pixels();
    const int w = p.fast.width();
    for (int op = 0; op < 12; ++op) {
      // Points reach 50 pixels past the edges while brushes stop at 40, so some stamps miss the
      // canvas entirely and others are cut by an edge.
      const int x = pick(-50, w + 50), y = pick(-50, p.fast.height() + 50);
      const int x2 = pick(-30, w + 30), y2 = pick(-30, p.fast.height() + 30);
      switch (pick(0, 5)) {
        case 0: p.fast.drawCircle(x, y); game::literal::drawCircle(p.slow, x, y); break;
        case 1: p.fast.drawCustomBrush(x, y); game::literal::drawCustomBrush(p.slow, x, y); break;
        case 2: p.fast.eraseWithImage(x, y); game::literal::stampErase(p.slow, x, y); break;
        case 3: p.fast.drawLine(x, y, x2, y2); game::literal::drawLine(p.slow, x, y, x2, y2); break;
        case 4: {
          // Fractions show how coordinates become pixels: x = -3 gives -2.3, which truncates to -2
          // but rounds down to -3.
          const float fx = static_cast<float>(x) + 0.7f, fy = static_cast<float>(y) - 0.4f;
          p.fast.drawLineWithBrush(fx, fy, static_cast<float>(x2), static_cast<float>(y2));
          game::literal::drawLineWithBrush(p.slow, fx, fy, static_cast<float>(x2), static_cast<float>(y2));
          break;
        }
        default:
          p.fast.eraseWithImageLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x2), static_cast<float>(y2));
          game::literal::eraseWithImageLine(p.slow, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x2),
                                            static_cast<float>(y2));
      }
      expectSame(p, seed);
      // A failed ASSERT leaves only expectSame, so the test has to stop itself here.
      if (HasFatalFailure()) return;
      const game::PixelRect r = p.fast.takeDirty();
      // x1 and y1 lie one past the last changed pixel, so an empty rectangle copies nothing.
      for (int row = r.y0; row < r.y1; ++row) {
        const std::size_t k = (static_cast<std::size_t>(row) * w + r.x0) * 4;
        std::memcpy(&uploaded[k], &p.fast.pixels()[k], static_cast<std::size_t>(r.x1 - r.x0) * 4);
      }
      ASSERT_EQ(uploaded, p.fast.pixels()) << "a dirty-rectangle upload missed a change, seed " << seed;
    }
  }
}

TEST(CanvasFastVsLiteral, TransparentCountAcrossClearsAndPoints) {
  std::mt19937 rng(7);
  PaintBuffer b;
  b.resize(33, 17);
  b.clearPixels.assign(33 * 17 * 4, 0);
  for (auto& v : b.clearPixels) v = static_cast<std::uint8_t>(rng() % 3 == 0 ? 0 : rng());
  b.paintColor = {1, 1, 1, 0};
  for (int i = 0; i < 400; ++i) {
    const int op = static_cast<int>(rng() % 7);
    if (op == 0) b.fill({1, 2, 3, static_cast<std::uint8_t>(rng() % 2)});
    if (op == 1) b.clearAlpha();
    if (op == 2) b.copyClearingImage();
    // Writes through the raw pointer bypass the drawing methods, yet the next coverage value must
    // still account for them. One byte in four is an alpha.
    if (op == 3) b.writablePixels()[rng() % (33 * 17 * 4)] = static_cast<std::uint8_t>(rng() % 2);
    if (op == 4) b.drawPoint(static_cast<int>(rng() % 40) - 3, static_cast<int>(rng() % 20) - 2);
    if (op == 5) b.drawPoint(static_cast<int>(rng() % (33 * 17 * 4 + 8)) - 4);
    // The index runs from -4 to 2247 while the buffer holds 2244 bytes, so it falls off both ends.
    if (op == 6) b.paintColor.a = static_cast<std::uint8_t>(rng() % 2 ? 0 : 200);
    // Switching between alpha 0 and 200 lets points create transparent pixels as well as remove
    // them.
    ASSERT_EQ(b.coverageValue(), game::literal::coverageValue(b)) << "step " << i;
  }
}

TEST(CanvasFastVsLiteral, CountTransparentMatchesByteLoop) {
  std::mt19937 rng(3);
  // Counts just below, at and above 16 catch mistakes at the edge of a block and in the remainder;
  // the last one exceeds a million pixels.
  for (std::size_t pixels : {0u, 1u, 3u, 15u, 16u, 17u, 63u, 1000u, (1u << 20) + 37u}) {
    // Two spare bytes leave an incomplete pixel at the end, which has no alpha and must not be
    // counted.
    std::vector<std::uint8_t> buf(pixels * 4 + 2);
    for (auto& v : buf) v = static_cast<std::uint8_t>(rng() % 4 == 0 ? 0 : rng());
    std::int64_t want = 0;
    for (std::size_t j = 3; j < pixels * 4; j += 4) want += buf[j] == 0;
    EXPECT_EQ(game::countTransparent(buf.data(), buf.size()), want) << pixels;
  }
}

}  // namespace
