// The game sent to the background and back through the driver's `app` command
// (the same SDL events and filter a device uses): music pauses and resumes,
// game time stands still and goes on without a jump.
#include <gtest/gtest.h>

#include <map>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::Script;

TEST(BackgroundE2E, TheLoadingScreenStandsStillInTheBackgroundAndGoesOnWhereItWas) {
  test::TempDir dir;
  Script s = test::AcceptedMenu();
  s.add(test::click("PlayBtn"));
  s.add(test::waitForScene("LoadingScene", 2.0f));
  s.add(test::wait(1.0f));
  const int fillBefore = s.add(test::query("fillingBar"));
  const int musicBefore = s.add(test::query("BgSound"));
  const int away = s.add(R"({"cmd":"app","state":"background"})");
  s.add(test::wait(5.0f));  // longer than the whole loading screen
  const int fillAway = s.add(test::query("fillingBar"));
  const int musicAway = s.add(test::query("BgSound"));
  const int sceneAway = s.add(test::scene());
  s.add(R"({"cmd":"app","state":"foreground"})");
  s.add(test::waitFrames(1));
  const int fillBack = s.add(test::query("fillingBar"));
  const int musicBack = s.add(test::query("BgSound"));
  s.add(test::wait(2.5f));
  const int stillLoading = s.add(test::scene());
  const int arrived = s.add(test::waitForScene("FruitsSelectionScene", 1.0f));
  const int wrong = s.add(R"({"cmd":"app","state":"asleep"})");
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  const double before = run.reply(fillBefore)["fillAmount"];
  EXPECT_NEAR(before, 0.25, 0.02);
  EXPECT_EQ(run.reply(musicBefore)["audio"]["playing"], true);
  EXPECT_EQ(run.reply(away), "background");
  EXPECT_EQ(run.reply(fillAway)["fillAmount"], before) << "the bar filled in the background";
  EXPECT_EQ(run.reply(musicAway)["audio"]["playing"], false);
  EXPECT_EQ(run.reply(musicAway)["audio"]["paused"], true);
  EXPECT_EQ(run.reply(sceneAway), "LoadingScene");
  // One frame's worth, no more: a quarter of the bar a second.
  EXPECT_NEAR(run.reply(fillBack)["fillAmount"].get<double>() - before, 0.25 / 60, 0.001);
  EXPECT_EQ(run.reply(musicBack)["audio"]["playing"], true);
  EXPECT_EQ(run.reply(stillLoading), "LoadingScene");
  EXPECT_EQ(run.reply(arrived), true) << run.dump();
  EXPECT_NE(run.error(wrong), "");
  EXPECT_EQ(run.logged("App in the background"), 1);
  EXPECT_EQ(run.logged("App in the foreground"), 1);
  // The driver's clock stood still too: the frames ran, the game time did not.
  std::map<int, json> answers;
  for (const auto& o : run.out())
    if (o.contains("line")) answers[o["line"].get<int>()] = o;
  EXPECT_EQ(answers[sceneAway]["time"], answers[musicBefore]["time"]);
  EXPECT_EQ(answers[sceneAway]["frame"].get<long>() - answers[musicBefore]["frame"].get<long>(), 300);
}

}  // namespace
