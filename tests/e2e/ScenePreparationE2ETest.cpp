// No frame waits for a picture on a scene switch: a direct load holds the last frame (the game
// standing still) until the new scene's pictures are made, and the loading screen makes its
// target's pictures while it shows, so the target's first frames find them ready, textures already.
#include <gtest/gtest.h>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using test::GameRun;
using test::Script;

TEST(ScenePreparationE2E, ADirectLoadShowsItsFirstFrameOnlyOnceItsPicturesAreReady) {
  test::TempDir dir;  // an empty disk cache: every picture is made from its SVG
  Script s;
  s.add(test::setPref("Privacy", 1));
  s.add(test::stats(true));
  s.add(test::load("FruitMiniGame"));
  const int waited = s.add(test::wait(0.5f));
  const int after = s.add(R"({"cmd":"stats","times":true})");
  // A slow device's rasteriser: the pictures cannot all be ready by the load's first frame.
  GameRun run(s.text(), dir.path(), {"--draw-every-frame", "--slow-raster", "40"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  const auto st = run.reply(after);
  EXPECT_EQ(st.value("pictureWaits", -1), 0) << run.dump();
  EXPECT_GT(st.value("heldFrames", -1), 0) << st;
  EXPECT_EQ(st.value("frames", -1), 31) << st;  // the load's frame and the wait's, held ones not counted
  EXPECT_EQ(run.reply(waited), true);
  // The screen stood still from the load until its pictures were made: the whole wait is one still,
  // longer than any one of the held frames it is made of.
  const double still = st.value("switchStillMaxMs", 0.0);
  EXPECT_GE(still, 40.0) << st;
  EXPECT_GT(still, st.value("heldMaxMs", 0.0)) << st;
  EXPECT_GE(still, st.value("switchMaxMs", 0.0)) << st;
  EXPECT_GE(st.value("stillMaxMs", 0.0), still) << st;
  // The list starts with the load's still; the first frame of its scene is in it, not one of its own
  // (and the last frame may still be held).
  ASSERT_TRUE(st.contains("stillsMs") && !st["stillsMs"].empty()) << st;
  EXPECT_NEAR(st["stillsMs"][0].get<double>(), still, 0.01) << st;
  EXPECT_LE(st["stillsMs"].size(), 30u) << st;
}

TEST(ScenePreparationE2E, TheLoadingScreenLeavesItsTargetReady) {
  test::TempDir dir;
  Script s;
  s.add(test::setPref("Privacy", 1));
  s.add(R"({"cmd":"global","name":"SceneName","string":"FruitMiniGame"})");
  s.add(test::load("LoadingScene"));
  s.add(test::wait(3.9f));
  const int before = s.add(test::stats(true));
  s.add(test::waitForScene("FruitMiniGame", 1.0f));
  s.add(test::waitFrames(2));
  const int there = s.add(test::stats());
  GameRun run(s.text(), dir.path(), {"--draw-every-frame"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  const auto st = run.reply(there);
  EXPECT_EQ(st.value("heldFrames", -1), 0) << run.dump();
  EXPECT_EQ(st.value("pictureWaits", -1), 0) << st;
  // Its particle effects included: nothing is left to make once it shows but what the loading
  // screen had asked for already (on a busy machine its workers may still be on some of it).
  const auto& was = run.reply(before);
  EXPECT_LE(st.value("rasterised", -1) - was.value("rasterised", 0), was.value("picturesQueued", 0)) << st;
  // And made into textures as they came in: its first frames copy none of megabytes into one.
  EXPECT_LE(st.value("lateUploads", -1) - was.value("lateUploads", 0), was.value("picturesQueued", 0)) << st;
}

}  // namespace
