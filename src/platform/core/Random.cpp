#include "platform/core/Random.h"

namespace eng {

namespace {

// The full 128-bit product of two 64-bit numbers, in halves: 32-bit targets have no 128-bit integer.
void multiply(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
  const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
  const uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  low = (middle << 32) | (ll & 0xFFFFFFFFu);
  high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

}  // namespace

uint64_t Random::below(uint64_t n) {
  // Multiply and keep the high half, redrawing the few low halves that would bias it: the method
  // GCC's library uses for this engine, so the numbers recorded so far stay the same.
  uint64_t high = 0, low = 0;
  multiply(gen_(), n, high, low);
  if (low < n) {
    const uint64_t threshold = (0 - n) % n;
    while (low < threshold) multiply(gen_(), n, high, low);
  }
  return high;
}

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  return static_cast<int>(lo + static_cast<int64_t>(below(static_cast<uint64_t>(int64_t{hi} - lo))));
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  // Closed interval: draw on a fine integer grid so hi itself is reachable.
  constexpr uint32_t kSteps = 1u << 24;
  const uint64_t k = below(uint64_t{kSteps} + 1);
  return lo + (hi - lo) * (static_cast<float>(k) / kSteps);
}

}  // namespace eng
