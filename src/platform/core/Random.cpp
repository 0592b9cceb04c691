#include "platform/core/Random.h"

namespace eng {

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  // Closed interval: draw on a fine integer grid so hi itself is reachable.
  constexpr uint32_t kSteps = 1u << 24;
  const uint32_t k = std::uniform_int_distribution<uint32_t>(0, kSteps)(gen_);
  return lo + (hi - lo) * (static_cast<float>(k) / kSteps);
}

}  // namespace eng
