// The game sent to the background and back through the driver's `app` command
// (the same SDL events and filter a device uses): music pauses and resumes,
// game time stands still and goes on without a jump.
#include <gtest/gtest.h>

#include <map>

#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::Script;

TEST(BackgroundE2E, TheLoadingScreenStandsStillInTheBackgroundAndGoesOnWhereItWas) {
  test::TempDir dir;
  Script s = test::AcceptedMenu();
  s.add(R"({"cmd":"click","handler":"PlayBtn"})");
  s.add(R"({"cmd":"wait_until","scene":"LoadingScene","timeout":2})");
  s.add(R"({"cmd":"wait","seconds":1})");
  const int fillBefore = s.add(R"({"cmd":"query","object":"fillingBar"})");
  const int musicBefore = s.add(R"({"cmd":"query","object":"BgSound"})");
  const int away = s.add(R"({"cmd":"app","state":"background"})");
  s.add(R"({"cmd":"wait","seconds":5})");  // longer than the whole loading screen
  const int fillAway = s.add(R"({"cmd":"query","object":"fillingBar"})");
  const int musicAway = s.add(R"({"cmd":"query","object":"BgSound"})");
  const int sceneAway = s.add(R"({"cmd":"scene"})");
  s.add(R"({"cmd":"app","state":"foreground"})");
  s.add(R"({"cmd":"wait","frames":1})");
  const int fillBack = s.add(R"({"cmd":"query","object":"fillingBar"})");
  const int musicBack = s.add(R"({"cmd":"query","object":"BgSound"})");
  s.add(R"({"cmd":"wait","seconds":2.5})");
  const int stillLoading = s.add(R"({"cmd":"scene"})");
  const int arrived = s.add(R"({"cmd":"wait_until","scene":"FruitsSelectionScene","timeout":1})");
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
