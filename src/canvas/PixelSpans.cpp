#include "canvas/PixelSpans.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace game {

static_assert(std::endian::native == std::endian::little, "pixel words assume the alpha byte is the high byte");

namespace {

// Portable 128-bit vectors (SSE2 on x86, NEON on ARM) through the compiler's vector extension.
using U32x4 = std::uint32_t __attribute__((vector_size(16)));
using I32x4 = std::int32_t __attribute__((vector_size(16)));
constexpr std::uint32_t kAlpha = 0xFF000000u;
constexpr std::uint32_t kColor = 0x00FFFFFFu;

U32x4 load(const std::uint8_t* p) {
  U32x4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void store(std::uint8_t* p, U32x4 v) { std::memcpy(p, &v, sizeof v); }
std::uint32_t load1(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void store1(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }

// Lanes of a comparison are -1 where true, so the sum of the lanes is minus the count.
int lanesSum(I32x4 v) { return v[0] + v[1] + v[2] + v[3]; }

}  // namespace

int spanSetAlpha(std::uint8_t* px, int n, std::uint8_t alpha) {
  const std::uint32_t a = static_cast<std::uint32_t>(alpha) << 24;
  I32x4 wasZero = {0, 0, 0, 0};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const U32x4 v = load(px + i * 4);
    wasZero += (v & kAlpha) == 0;
    store(px + i * 4, (v & kColor) | a);
  }
  int oldZero = -lanesSum(wasZero);
  for (; i < n; ++i) {
    const std::uint32_t v = load1(px + i * 4);
    oldZero += (v & kAlpha) == 0;
    store1(px + i * 4, (v & kColor) | a);
  }
  return (alpha == 0 ? n : 0) - oldZero;
}

int spanCopyAlpha(std::uint8_t* px, const std::uint8_t* src, int n) {
  I32x4 delta = {0, 0, 0, 0};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const U32x4 v = load(px + i * 4);
    const U32x4 s = load(src + i * 4);
    delta += (v & kAlpha) == 0;
    delta -= (s & kAlpha) == 0;
    store(px + i * 4, (v & kColor) | (s & kAlpha));
  }
  int change = lanesSum(delta);
  for (; i < n; ++i) {
    const std::uint32_t v = load1(px + i * 4);
    const std::uint32_t s = load1(src + i * 4);
    change += ((s & kAlpha) == 0) - ((v & kAlpha) == 0);
    store1(px + i * 4, (v & kColor) | (s & kAlpha));
  }
  return change;
}

int spanCopyPixels(std::uint8_t* px, const std::uint8_t* src, int n) {
  const int change = static_cast<int>(countTransparent(src, static_cast<std::size_t>(n) * 4) -
                                      countTransparent(px, static_cast<std::size_t>(n) * 4));
  std::memcpy(px, src, static_cast<std::size_t>(n) * 4);
  return change;
}

std::int64_t countTransparent(const std::uint8_t* px, std::size_t bytes) {
  const std::size_t n = bytes / 4;
  std::int64_t total = 0;
  std::size_t i = 0;
  // Lane counters are flushed before they could overflow (each step adds at most 1 per lane).
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  while (i + 16 <= n) {
    const std::size_t end = std::min(n - (n - i) % 16, i + kBlock);
    I32x4 a0 = {0, 0, 0, 0}, a1 = a0, a2 = a0, a3 = a0;
    for (; i < end; i += 16) {
      a0 += (load(px + i * 4) & kAlpha) == 0;
      a1 += (load(px + i * 4 + 16) & kAlpha) == 0;
      a2 += (load(px + i * 4 + 32) & kAlpha) == 0;
      a3 += (load(px + i * 4 + 48) & kAlpha) == 0;
    }
    total -= lanesSum(a0 + a1 + a2 + a3);
  }
  for (; i < n; ++i) total += (load1(px + i * 4) & kAlpha) == 0;
  return total;
}

}  // namespace game
