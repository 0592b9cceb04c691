#pragma once
// The game's one random generator; seeded from the command line so a headless
// run is the same every time, with either standard library: the standard fixes
// the engine's numbers but leaves their mapping to a range to each library, so
// that mapping is our own.
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  /// Integer in [lo, hi): the upper bound is excluded; returns lo when hi <= lo.
  int range(int lo, int hi);
  /// Float in [lo, hi]: both bounds included.
  float range(float lo, float hi);

 private:
  /// Integer in [0, n), n >= 1, unbiased.
  uint64_t below(uint64_t n);

  std::mt19937_64 gen_;
};

}  // namespace eng
