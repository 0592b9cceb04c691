// The game process as a shell sees it: refused command lines, and stopping by signal.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/DessertSteps.h"
#include "support/GameProcess.h"
#include "support/GameRun.h"
#include "support/FileBytes.h"

namespace {

struct BadLine {
  const char* name;
  std::vector<std::string> args;
  const char* error;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class CommandLineRefusedE2E : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineRefusedE2E, ExitsTwoWithTheErrorAndTheUsageHavingRunNothing) {
  test::TempDir dir;
  std::vector<std::string> args = GetParam().args;
  for (auto& a : args)
    if (a == "DIR") a = dir.path().string();
  const test::GameRun run("{\"cmd\":\"pref\",\"set\":\"Ran\",\"int\":1}\n", dir.path(), args);
  EXPECT_EQ(run.status(), 2) << run.dump();
  const std::string out = run.dump();
  EXPECT_NE(out.find(GetParam().error), std::string::npos) << out;
  EXPECT_NE(out.find("usage: rolled-treats"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json"));
}

// GameRun passes --headless and a script file first; a later option overrides it.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineRefusedE2E,
    ::testing::Values(BadLine{"ScriptIsAFolder", {"--script", "DIR"}, "is a folder"},
                      BadLine{"NegativeSeed", {"--seed", "-1"}, "--seed takes"},
                      BadLine{"SeedPast64Bits", {"--seed", "18446744073709551616"}, "--seed takes"},
                      BadLine{"SizeWithJunk", {"--size", "540x960junk"}, "--size takes"},
                      BadLine{"SizeWithThreeParts", {"--size", "540x960x3"}, "--size takes"},
                      BadLine{"SynthPausePastTenSeconds", {"--slow-synth", "10001"}, "--slow-synth takes"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return std::string(p.param.name); });

class StopSignalE2E : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalE2E, HeadlessRunWaitingForInputEndsCleanlyKeepingWhatItSaved) {
  const int sig = GetParam();
  test::TempDir dir;
  test::GameProcess game({"--headless", "--data-dir", dir.path().string(), "--script", "-"});
  game.send(test::setPref("Saved", 42));
  ASSERT_TRUE(game.readUntil("\"reply\":true,\"line\":1")) << game.output();
  // The driver now waits for its next line, which never comes.
  game.signal(sig);
  EXPECT_EQ(game.wait(), 128 + sig) << game.output();
  EXPECT_NE(game.output().find(sig == SIGINT ? "Stopped by SIGINT" : "Stopped by SIGTERM"), std::string::npos)
      << game.output();
  EXPECT_NE(test::readBytes(dir.path() / "settings.json").find("\"Saved\": 42"), std::string::npos);
}

TEST_P(StopSignalE2E, HeadlessRunInALongWaitStopsAtTheNextFrame) {
  const int sig = GetParam();
  test::TempDir dir;
  test::GameProcess game({"--headless", "--data-dir", dir.path().string(), "--script", "-"});
  game.send(test::setPref("Saved", 42));
  game.send(test::wait(90000.0f));
  ASSERT_TRUE(game.readUntil("\"reply\":true,\"line\":1")) << game.output();
  game.signal(sig);
  EXPECT_EQ(game.wait(), 128 + sig) << game.output();
  EXPECT_NE(test::readBytes(dir.path() / "settings.json").find("\"Saved\": 42"), std::string::npos);
}

TEST_P(StopSignalE2E, HeadlessRunWaitingForItsPicturesStopsWithoutThem) {
  const int sig = GetParam();
  test::TempDir dir;
  // Every picture takes ten seconds: the first frame waits for the splash's far longer than the game may run.
  test::GameProcess game({"--headless", "--data-dir", dir.path().string(), "--slow-raster", "10000", "--script", "-"},
                         std::chrono::milliseconds(8000));
  ASSERT_TRUE(game.readUntil("Player Pref")) << game.output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  game.signal(sig);
  EXPECT_EQ(game.wait(), 128 + sig) << game.output();
}

TEST_P(StopSignalE2E, WindowedRunEndsCleanly) {
  const int sig = GetParam();
  test::TempDir dir;
  test::GameProcess game({"--data-dir", dir.path().string(), "--software"});
  // The first scene has started: the settings it reads at start are written.
  ASSERT_TRUE(game.readUntil("Player Pref")) << game.output();
  game.signal(sig);
  EXPECT_EQ(game.wait(), 128 + sig) << game.output();
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "settings.json"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalE2E, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return std::string(p.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

}  // namespace
