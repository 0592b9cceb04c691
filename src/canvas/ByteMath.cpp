#include "canvas/ByteMath.h"

#include <cmath>
#include <limits>

namespace game {

int truncToInt(float v) {
  if (std::isnan(v)) return 0;
  // 2^31 is exactly representable; anything at or beyond it would overflow the conversion.
  constexpr float kLimit = 2147483648.0f;
  if (v >= kLimit) return std::numeric_limits<int>::max();
  if (v < -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

std::uint8_t byteLerp(std::uint8_t value1, std::uint8_t value2, float amount) {
  // Two statements on purpose: a fused multiply-add would round differently.
  const float step = amount * static_cast<float>(static_cast<int>(value2) - static_cast<int>(value1));
  const float r = static_cast<float>(value1) + step;
  return static_cast<std::uint8_t>(static_cast<unsigned>(truncToInt(r)) & 0xFFu);
}

bool isSameColor(Rgba8 a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return a.r == r && a.g == g && a.b == b;
}

}  // namespace game
