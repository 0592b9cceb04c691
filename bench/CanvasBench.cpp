// The paint canvas's per-frame costs, each beside its yardstick: the literal routine for the
// stamp and the walk, memset or memcpy over the same bytes for the coverage pass and the upload.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "canvas/LiteralPaint.h"
#include "canvas/PaintBuffer.h"
#include "canvas/PixelSpans.h"
#include "platform/render/PixelTexture.h"

namespace {

constexpr int kW = 1080;
constexpr int kH = 1920;

// The syrup canvas: a clearing image, alpha cleared to 0, painting with alpha 255 (restore)
// or with alpha 0 (hide again, state.range(0) == 0).
game::PaintBuffer syrupCanvas(int w, int h, bool restore) {
  game::PaintBuffer b;
  b.resize(w, h);
  b.deriveBrushShape();  // brush size 24, as every set-up leaves it
  b.clearPixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
  std::mt19937 rng(1);
  for (auto& v : b.clearPixels) v = static_cast<std::uint8_t>(rng());
  b.copyClearingImage();
  b.clearAlpha();
  b.paintColor = {0, 0, 0, static_cast<std::uint8_t>(restore ? 255 : 0)};
  return b;
}

// A finger's path: a zigzag over the canvas, 3 px between stamps, as successive stamps of a
// stroke land (so the rows a stamp touches are mostly still in cache, as on a phone).
std::vector<std::pair<int, int>> stampPoints() {
  std::vector<std::pair<int, int>> pts;
  for (int row = 0; row < 8; ++row)
    for (int x = 60; x < kW - 60; x += 3) pts.push_back({row % 2 ? kW - x : x, 300 + row * 150 + (x % 90)});
  return pts;
}

// The same stamps with the rows already in cache (four points 1 px apart): the compute cost alone.
std::vector<std::pair<int, int>> hotPoints() { return {{500, 900}, {501, 900}, {501, 901}, {500, 901}}; }

// range(0): 1 restore (alpha 255 over the clearing image), 0 alpha 0; range(1): 1 hot rows.
void stampArgs(benchmark::internal::Benchmark* b) { b->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1}); }

void BM_CanvasStampLiteral(benchmark::State& state) {
  game::PaintBuffer b = syrupCanvas(kW, kH, state.range(0) != 0);
  const auto pts = state.range(1) ? hotPoints() : stampPoints();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [x, y] = pts[i++ % pts.size()];
    game::literal::stampCircle(b, x, y);
    benchmark::DoNotOptimize(b.pixels().data());
  }
}
BENCHMARK(BM_CanvasStampLiteral)->Apply(stampArgs);

void BM_CanvasStampFast(benchmark::State& state) {
  game::PaintBuffer b = syrupCanvas(kW, kH, state.range(0) != 0);
  const auto pts = state.range(1) ? hotPoints() : stampPoints();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [x, y] = pts[i++ % pts.size()];
    b.drawCircle(x, y);  // with the coverage countdown, kept without a pass
    benchmark::DoNotOptimize(b.pixels().data());
  }
}
BENCHMARK(BM_CanvasStampFast)->Apply(stampArgs);

// A 200-pixel walk (horizontal, then a diagonal one of 100 + 100 steps), stamps every 7th point.
void BM_CanvasLineWalkLiteral(benchmark::State& state) {
  game::PaintBuffer b = syrupCanvas(kW, kH, true);
  const bool diagonal = state.range(0) != 0;
  for (auto _ : state) {
    game::literal::drawLine(b, 400, 900, diagonal ? 500 : 600, diagonal ? 1000 : 900);
    benchmark::DoNotOptimize(b.pixels().data());
  }
}
BENCHMARK(BM_CanvasLineWalkLiteral)->Arg(0)->Arg(1);

void BM_CanvasLineWalkFast(benchmark::State& state) {
  game::PaintBuffer b = syrupCanvas(kW, kH, true);
  const bool diagonal = state.range(0) != 0;
  for (auto _ : state) {
    b.drawLine(400, 900, diagonal ? 500 : 600, diagonal ? 1000 : 900);
    benchmark::DoNotOptimize(b.pixels().data());
  }
}
BENCHMARK(BM_CanvasLineWalkFast)->Arg(0)->Arg(1);

// Coverage over w x h: the literal count, the vector pass, the kept count, and memset.
void coverageArgs(benchmark::internal::Benchmark* b) { b->Args({512, 512})->Args({kW, kH}); }

void BM_CanvasCoverageLiteral(benchmark::State& state) {
  game::PaintBuffer b = syrupCanvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  for (auto _ : state) benchmark::DoNotOptimize(game::literal::coverageValue(b));
}
BENCHMARK(BM_CanvasCoverageLiteral)->Apply(coverageArgs)->Unit(benchmark::kMicrosecond);

void BM_CanvasCoveragePass(benchmark::State& state) {
  game::PaintBuffer b = syrupCanvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  for (auto _ : state) benchmark::DoNotOptimize(game::countTransparent(b.pixels().data(), b.pixels().size()));
}
BENCHMARK(BM_CanvasCoveragePass)->Apply(coverageArgs)->Unit(benchmark::kMicrosecond);

void BM_CanvasCoverageKept(benchmark::State& state) {
  game::PaintBuffer b = syrupCanvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  for (auto _ : state) benchmark::DoNotOptimize(b.coverageValue());
}
BENCHMARK(BM_CanvasCoverageKept)->Apply(coverageArgs);

void BM_CanvasMemsetSameBytes(benchmark::State& state) {
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(state.range(0) * state.range(1) * 4), 1);
  for (auto _ : state) {
    std::memset(buf.data(), static_cast<int>(buf[7]), buf.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CanvasMemsetSameBytes)->Apply(coverageArgs)->Unit(benchmark::kMicrosecond);

// Uploads of a w x h rectangle of a 1080 x 1920 canvas, beside memcpy of the same rows.
void uploadArgs(benchmark::internal::Benchmark* b) { b->Args({kW, kH})->Args({64, 64}); }

void BM_CanvasUpload(benchmark::State& state) {
  std::vector<std::uint8_t> src(static_cast<std::size_t>(kW) * kH * 4, 3);
  eng::PixelTexture tex(kW, kH);
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) {
    tex.uploadRegion(src.data(), 500, 0, 500 + w, h);
    (void)tex.takePending();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CanvasUpload)->Apply(uploadArgs)->Unit(benchmark::kMicrosecond);

void BM_CanvasMemcpySameBytes(benchmark::State& state) {
  std::vector<std::uint8_t> src(static_cast<std::size_t>(kW) * kH * 4, 3), dst(src.size());
  const std::size_t w = static_cast<std::size_t>(state.range(0)), h = static_cast<std::size_t>(state.range(1));
  for (auto _ : state) {
    if (w == kW) {
      std::memcpy(dst.data(), src.data(), src.size());
    } else {
      for (std::size_t y = 0; y < h; ++y) std::memcpy(&dst[(y * kW + 500) * 4], &src[(y * kW + 500) * 4], w * 4);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CanvasMemcpySameBytes)->Apply(uploadArgs)->Unit(benchmark::kMicrosecond);

// One frame of painting at 1080 x 1920: the stamp at the new point, the walk back to the
// previous one (a finger moving 24 px a frame), the upload.
void BM_CanvasPaintFrame(benchmark::State& state) {
  game::PaintBuffer b = syrupCanvas(kW, kH, true);
  eng::PixelTexture tex(kW, kH);
  int x = 100, y = 200, dir = 24;
  for (auto _ : state) {
    const int px = x;
    x += dir;
    if (x > kW - 100 || x < 100) dir = -dir;
    b.drawCircle(x, y);
    b.drawLine(px, y, x, y);
    const game::PixelRect r = b.takeDirty();
    tex.uploadRegion(b.pixels().data(), r.x0, r.y0, r.x1, r.y1);
    benchmark::DoNotOptimize(tex.pixels().data());
  }
}
BENCHMARK(BM_CanvasPaintFrame)->Unit(benchmark::kMicrosecond);

void BM_CanvasPaintFrameLiteral(benchmark::State& state) {
  game::PaintBuffer b = syrupCanvas(kW, kH, true);
  eng::PixelTexture tex(kW, kH);
  int x = 100, y = 200, dir = 24;
  for (auto _ : state) {
    const int px = x;
    x += dir;
    if (x > kW - 100 || x < 100) dir = -dir;
    game::literal::drawCircle(b, x, y);
    game::literal::drawLine(b, px, y, x, y);
    tex.loadRawData(b.pixels().data(), b.pixels().size());
    benchmark::DoNotOptimize(tex.pixels().data());
  }
}
BENCHMARK(BM_CanvasPaintFrameLiteral)->Unit(benchmark::kMicrosecond);

}  // namespace
