// The seeded generator gives the same numbers with every standard library and build: recordings,
// replays and the tests' expectations of a seeded run hold on a phone as on the desktop.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

struct Draws {
  uint64_t seed;
  int lo, hi;
  std::vector<int> first;
};

TEST(Random, ASeedGivesTheseIntegersWhateverTheLibrary) {
  const Draws table[] = {
      {1, 0, 100, {13, 13, 45, 2, 35, 91}},
      {7, -5, 5, {2, 4, -4, 3, -4, -5}},
      {20261224, INT_MIN, INT_MAX, {882061616, -79313640, 43489685, -77825239, -2024770192, 2073427155}},
      {3, 0, 2, {1, 0, 1, 0, 1, 0}},
  };
  for (const Draws& d : table) {
    eng::Random r(d.seed);
    std::vector<int> got;
    for (size_t i = 0; i < d.first.size(); ++i) got.push_back(r.range(d.lo, d.hi));
    EXPECT_EQ(got, d.first) << "seed " << d.seed << " in [" << d.lo << ", " << d.hi << ")";
  }
}

TEST(Random, ASeedGivesTheseFloatsAndEmptyRangesGiveTheirLowerBound) {
  eng::Random r(1);
  for (float expected : {-0.732246757f, -0.727185965f, -0.0975701809f, -0.957951546f})
    EXPECT_FLOAT_EQ(r.range(-1.0f, 1.0f), expected);
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.range(4, -2), 4);
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
  eng::Random again(1);
  again.seed(1);
  EXPECT_FLOAT_EQ(again.range(-1.0f, 1.0f), -0.732246757f);
}

}  // namespace
