// A child mashing the screen: random taps, drags and back presses across the
// menu, the loading screen and the selection never crash the game or print
// an error beyond the scenes not built yet.
#include <gtest/gtest.h>

#include <random>

#include "support/GameRun.h"
#include "support/Script.h"

namespace {

TEST(MonkeyE2E, RandomInputForTwoMinutesOfGameTime) {
  test::TempDir dir;
  test::Script s;
  std::mt19937 rng(20261223);
  std::uniform_real_distribution<float> x(-5.0f, 5.0f), y(-9.0f, 9.0f);
  std::uniform_int_distribution<int> pick(0, 19);
  for (int i = 0; i < 700; ++i) {
    const int p = pick(rng);
    char point[64];
    std::snprintf(point, sizeof point, "[%.2f,%.2f]", x(rng), y(rng));
    if (p < 12) s.add(std::string(R"({"cmd":"tap","world":)") + point + "}");
    else if (p < 14) s.add(R"({"cmd":"key","key":"back"})");
    else if (p < 16) s.add(std::string(R"({"cmd":"press","world":)") + point + "}");
    else if (p < 18) s.add(std::string(R"({"cmd":"move","world":)") + point + "}");
    else s.add(R"({"cmd":"release"})");
    s.add(R"({"cmd":"wait","seconds":0.15})");
  }
  const int alive = s.add(R"({"cmd":"scene"})");
  test::GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump().substr(0, 4000);
  // Tapping Yes on the exit prompt may end the run; nothing else may.
  EXPECT_TRUE(!run.reply(alive).is_null() || run.services("device", "quit") == 1);
  for (const auto& j : run.out()) {
    if (!j.contains("log") || j["log"]["level"] != "error") continue;
    const std::string text = j["log"]["text"];
    EXPECT_NE(text.find("couldn't be loaded"), std::string::npos) << text;
  }
}

}  // namespace
