// Repeating calls that fall behind: ordinary intervals keep their rhythm,
// while a huge stretch of game time in one update fires a call a bounded
// number of times and the next update goes on from there.
#include <gtest/gtest.h>

#include <limits>

#include "support/TestEngine.h"

namespace {

struct Rhythm {
  float interval;
  int frames;    // of 1/60 s
  int expected;  // firings, as every interval of game time due so far
};

void PrintTo(const Rhythm& r, std::ostream* os) { *os << r.interval << " s over " << r.frames << " frames"; }

class SchedulerRhythm : public ::testing::TestWithParam<Rhythm> {};

TEST_P(SchedulerRhythm, FiresOncePerIntervalOfGameTime) {
  const Rhythm& r = GetParam();
  test::TestEngine e;
  eng::GameObject& a = e->world.create("A");
  int fired = 0;
  e->scheduler.every(a, 0.0f, r.interval, [&] { ++fired; });
  e.frames(r.frames);
  EXPECT_EQ(fired, r.expected);
}

INSTANTIATE_TEST_SUITE_P(Intervals, SchedulerRhythm,
                         ::testing::Values(Rhythm{0.5f, 60, 3},       // 0, 0.5, 1.0
                                           Rhythm{0.2f, 30, 3},        // 0, 0.2, 0.4
                                           Rhythm{0.01f, 60, 101}));   // shorter than a frame: catches up

TEST(SchedulerCatchUp, AHugeUpdateFiresARepeatingCallABoundedNumberOfTimes) {
  for (const float dt : {10.0f, 1e30f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(dt);
    test::TestEngine e;
    eng::GameObject& a = e->world.create("A");
    int fired = 0, once = 0;
    e->scheduler.every(a, 0.0f, 0.05f, [&] { ++fired; });
    e->scheduler.after(a, 0.05f, [&] { ++once; });
    e->scheduler.update(dt, 1.0f / 60);
    EXPECT_GE(fired, 1);
    EXPECT_LE(fired, 4);
    EXPECT_EQ(once, 1);
    if (dt > 1e6f) continue;
    // It goes on from now, at its own interval, not from where it fell behind.
    const int before = fired;
    e->scheduler.update(0.03f, 0.03f);
    EXPECT_EQ(fired, before);
    e->scheduler.update(0.03f, 0.03f);
    EXPECT_EQ(fired, before + 1);
  }
}

}  // namespace
