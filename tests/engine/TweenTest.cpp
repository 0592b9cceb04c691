// Easing curves against known values, and tween chaining on game time.
#include <gtest/gtest.h>

#include "platform/motion/Easing.h"
#include "support/TestEngine.h"

namespace {

struct EaseCase {
  eng::Ease ease;
  float t, amplitude, period, expected;
};

TEST(Easing, KnownValues) {
  // The values follow from the usual formulas. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75; InElastic
  // at 0.5 is 1 minus OutElastic at 0.5, so 1 - 1.015625 = -0.015625.
  const EaseCase cases[] = {
      {eng::Ease::Linear, 0.25f, 1, 0, 0.25f},
      {eng::Ease::OutBounce, 0.5f, 1, 0, 0.765625f},
      {eng::Ease::OutBounce, 0.9f, 1, 0, 0.988125f},
      {eng::Ease::OutElastic, 0.5f, 1.0f, 0.3f, 1.015625f},
      {eng::Ease::InElastic, 0.5f, 1.0f, 0.3f, -0.015625f},
      // An amplitude under 1 is raised to 1, as the curve must still reach its ends.
      {eng::Ease::OutElastic, 0.5f, 0.5f, 0.3f, 1.015625f},
      {eng::Ease::OutQuad, 0.5f, 1, 0, 0.75f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(eng::evaluateEase(c.ease, c.t, c.amplitude, c.period), c.expected, 1e-4)
        << static_cast<int>(c.ease) << " at " << c.t;
  // The ends are compared exactly, even with an amplitude under 1, because a curve that stopped
  // slightly short would leave its object off target.
  for (auto ease : {eng::Ease::Linear, eng::Ease::OutBounce, eng::Ease::InElastic, eng::Ease::OutElastic}) {
    EXPECT_EQ(eng::evaluateEase(ease, 0.0f, 0.5f, 0.5f), 0.0f);
    EXPECT_EQ(eng::evaluateEase(ease, 1.0f, 0.5f, 0.5f), 1.0f);
  }
}

TEST(Tween, DelayDurationCompletionAndChainContinuingFromTheEnd) {
  test::TestEngine e;
  eng::GameObject& o = e->world.create("O");
  std::vector<float> marks;
  e->tweens.localMoveY(o, 4.0f, 1.0f).delay(0.5f).ease(eng::Ease::Linear).onComplete([&] {
    marks.push_back(static_cast<float>(e->time.time));
    // The second tween starts inside the first one's completion, from y = 4. The first ends at 0.5
    // + 1.0 = 1.5 s, the second 0.5 s later at about 2.0 s.
    e->tweens.localMoveY(o, 0.0f, 0.5f).ease(eng::Ease::Linear).onComplete([&] { marks.push_back(static_cast<float>(e->time.time)); });
  });
  e.seconds(0.5f);
  EXPECT_NEAR(o.localPosition().y, 0.0f, 1e-4);  // still in its delay
  e.seconds(0.5f);
  EXPECT_NEAR(o.localPosition().y, 2.0f, 0.1f);
  e.seconds(0.55f);
  ASSERT_EQ(marks.size(), 1u);
  // Completion is noticed on a frame, so the mark may be off by up to one frame.
  EXPECT_NEAR(marks[0], 1.5f, 1.0f / 60);
  e.seconds(0.6f);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_FLOAT_EQ(o.localPosition().y, 0.0f);
}

TEST(Tween, JumpLandsOnTargetAfterTheHops) {
  test::TestEngine e;
  eng::GameObject& o = e->world.create("O");
  float peak = 0;
  e->tweens.jump(o, {3, 0}, 2.0f, 2, 1.0f);
  // Seventy frames are about 1.17 s, enough to outlast the 1 s jump and check the resting place.
  for (int i = 0; i < 70; ++i) {
    e.frames(1);
    peak = std::max(peak, o.position().y);
  }
  // The height is sampled once per frame and may miss the very top of a hop, hence the tolerance.
  EXPECT_NEAR(peak, 2.0f, 0.05f);
  EXPECT_FLOAT_EQ(o.position().x, 3.0f);
  EXPECT_FLOAT_EQ(o.position().y, 0.0f);
}

}  // namespace
