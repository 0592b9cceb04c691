// Bodies stepped at 50 Hz and drawn at 60 Hz move smoothly: drawn between their last two steps, a
// body at constant speed covers the same distance on the screen every frame (without it, one
// frame in six stood still and the next jumped), measured on what is drawn (`screenBox`).
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"

namespace {

using test::GameRun;
using test::query;
using test::Script;

TEST(SmoothMotionE2E, ASweepingBasketMovesTheSameDistanceEveryFrame) {
  struct Case {
    const char* scene;
    const char* size;
  };
  const Case cases[] = {{"GrapesMiniGame", "540x960"}, {"StrawbarryMiniGame", "768x1024"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    test::TempDir dir;
    Script s;
    s.add(test::wait(0.7f));
    s.add(test::click("OkBtn"));
    s.add(test::wait(0.2f));
    std::vector<int> lines;
    for (int f = 0; f < 48; ++f) {
      s.add(test::waitFrames(1));
      lines.push_back(s.add(query("Basket")));
    }
    GameRun run(s.text(), dir.path(), {"--scene", c.scene, "--size", c.size});
    ASSERT_EQ(run.status(), 0) << run.dump();
    std::vector<float> x;
    for (int l : lines) {
      const auto box = run.reply(l)["screenBox"];
      ASSERT_TRUE(box.is_array()) << run.reply(l);
      x.push_back(box[0].get<float>() + box[2].get<float>() / 2);
    }
    // The drawn step of each frame (a frame standing still counts, as 0), leaving out the two
    // frames around a turn at the sweep's ends.
    std::vector<float> delta;
    for (size_t i = 1; i < x.size(); ++i) delta.push_back(x[i] - x[i - 1]);
    std::vector<float> steps;
    for (size_t i = 1; i + 1 < delta.size(); ++i)
      if (delta[i - 1] * delta[i + 1] >= 0.0f && delta[i - 1] * delta[i] >= 0.0f && delta[i] * delta[i + 1] >= 0.0f)
        steps.push_back(std::fabs(delta[i]));
    ASSERT_GT(steps.size(), 30u) << ::testing::PrintToString(delta);
    const float mean = std::accumulate(steps.begin(), steps.end(), 0.0f) / static_cast<float>(steps.size());
    ASSERT_GT(mean, 0.5f) << "the basket sweeps";
    for (size_t i = 0; i < steps.size(); ++i)
      EXPECT_LT(std::fabs(steps[i] - mean), 0.1f * mean) << "frame " << i << ": " << steps[i] << " px, mean " << mean;
  }
}

}  // namespace
