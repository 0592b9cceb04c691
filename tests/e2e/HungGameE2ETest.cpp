// A game that never ends fails its test at the helper's own time limit, saying
// where it stood, and leaves no process behind.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "support/DessertSteps.h"
#include "support/GameProcess.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kShortLimit = 3s;
// Far more frames than run in the limit, far fewer seconds than ctest waits.
const char* kEndlessWait = R"({"cmd":"wait","seconds":90000})";

// No child of this test is left, running or unreaped.
bool noChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

TEST(HungGameE2E, GameRunIsKilledAtItsLimitAndFailsNamingTheCommandItWasOn) {
  test::TempDir dir;
  test::Script s;
  const int saved = s.add(test::setPref("Ran", 1));
  s.add(kEndlessWait);
  std::optional<test::GameRun> run;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NONFATAL_FAILURE(run.emplace(s.text(), dir.path(), std::vector<std::string>{}, kShortLimit),
                          "on script line 2: {\"cmd\":\"wait\",\"seconds\":90000}");
  EXPECT_LT(secondsSince(start), 30.0);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->status(), -1);
  EXPECT_EQ(run->reply(saved), true) << run->dump();  // what it printed before is kept
  EXPECT_TRUE(noChildLeft());
}

TEST(HungGameE2E, GameProcessIsKilledAtItsLimitNamingTheLastLineSent) {
  test::TempDir dir;
  const auto start = std::chrono::steady_clock::now();
  test::GameProcess game({"--headless", "--data-dir", dir.path().string(), "--script", "-"}, kShortLimit);
  game.send(kEndlessWait);
  EXPECT_FALSE(game.readUntil("\"line\":1"));
  EXPECT_LT(secondsSince(start), 30.0);
  EXPECT_TRUE(game.timedOut());
  EXPECT_NE(game.output().find("[killed: still running 3000 ms after it started; last line sent: " +
                               std::string(kEndlessWait) + "]"),
            std::string::npos)
      << game.output();
  EXPECT_EQ(game.wait(), -1);
  EXPECT_TRUE(noChildLeft());
}

}  // namespace
