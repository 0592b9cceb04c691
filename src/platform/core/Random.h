#pragma once
// The game's one random generator; seeded from the command line so a headless
// run is the same every time.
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
  std::mt19937_64 gen_;
};

}  // namespace eng
