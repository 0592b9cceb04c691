// The automation driver lives inside App::run; the engine outlives it with the app. What the engine
// reports after the driver has gone (a service call, a sound) must not reach the driver's listeners.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/app/App.h"
#include "support/GameRun.h"

namespace {

TEST(DriverLifetime, TheEngineReportsIntoNoDriverOnceTheRunIsOver) {
  test::TempDir dir;
  const std::string script = (dir.path() / "quit.jsonl").string(), data = (dir.path() / "data").string();
  std::ofstream(script) << R"({"cmd":"quit"})" << "\n";
  setenv("RT_ASSETS", RT_TEST_ASSETS, 1);
  std::vector<std::string> args{"rolled-treats", "--headless", "--data-dir", data, "--script", script};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  eng::App app;
  testing::internal::CaptureStdout();
  const int status = app.run(static_cast<int>(argv.size()), argv.data(), eng::GameConfig{});
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(app.ready());
  eng::Engine& e = app.engine();
  e.serviceLog.report("ads", "showBanner");
  const eng::AudioClip clip = e.audio.clip("BowlWobbleSound");
  e.audio.waitReady();
  ASSERT_TRUE(clip.ready());
  e.audio.play(clip, -1, false, 1.0f);
  EXPECT_EQ(e.serviceLog.count("ads", "showBanner"), 1);
}

}  // namespace
