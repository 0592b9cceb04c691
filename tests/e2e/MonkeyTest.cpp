// A child mashing the screen: random taps, drags and back presses across the
// menu, the loading screen and the selection never crash the game or print
// an error beyond the scenes not built yet. The same in every scene, with
// the driver's drags of the scene's own objects and scene loads (directly
// and through the loading screen) thrown in.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/DessertSteps.h"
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
    else if (p < 14) s.add(test::backKey());
    else if (p < 16) s.add(std::string(R"({"cmd":"press","world":)") + point + "}");
    else if (p < 18) s.add(std::string(R"({"cmd":"move","world":)") + point + "}");
    else s.add(test::release());
    s.add(test::wait(0.15f));
  }
  const int alive = s.add(test::scene());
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

const char* const kScenes[] = {"MainMenu",           "FruitsSelectionScene", "LoadingScene",
                               "AppleMiniGame",      "FruitMiniGame",        "PineAppleMiniGame",
                               "GrapesMiniGame",     "StrawbarryMiniGame",   "CardsMatchMiniGame",
                               "MixingScene",        "TestPaintCanvas",      "CupDecorationScene",
                               "FinalDecorationScene"};

// Every object name a scene file gives, for taps and drags of real objects.
void collectNames(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    if (auto it = j.find("name"); it != j.end() && it->is_string()) out.push_back(*it);
    for (const auto& [key, value] : j.items()) collectNames(value, out);
  } else if (j.is_array()) {
    for (const auto& v : j) collectNames(v, out);
  }
}

std::vector<std::string> objectNames(const std::string& scene) {
  std::ifstream in(std::string(RT_TEST_ASSETS) + "/scenes/" + scene + ".json");
  std::vector<std::string> names;
  collectNames(nlohmann::json::parse(in, nullptr, false), names);
  if (names.empty()) names.push_back("Nobody");
  return names;
}

class MonkeyEveryScene : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyEveryScene, RandomInputDragsAndSceneSwitchesStayClean) {
  const std::string start = kScenes[GetParam()];
  test::TempDir dir;
  test::Script s;
  std::mt19937 rng(20261224 + GetParam());
  std::uniform_real_distribution<float> x(-5.0f, 5.0f), y(-9.0f, 9.0f), secs(0.05f, 1.2f), pause(0.05f, 0.3f);
  std::uniform_int_distribution<int> pick(0, 99);
  const std::vector<std::string> names = objectNames(start);
  auto any = [&](const auto& list) { return list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(rng)]; };
  auto point = [&] {
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%.2f,%.2f]", x(rng), y(rng));
    return std::string(buf);
  };
  auto quoted = [](const std::string& v) { return nlohmann::json(v).dump(); };
  for (int i = 0; i < 400; ++i) {
    const int p = pick(rng);
    if (p < 36) s.add(R"({"cmd":"tap","world":)" + point() + "}");
    else if (p < 46) s.add(R"({"cmd":"tap","object":)" + quoted(any(names)) + "}");
    else if (p < 58)
      s.add(R"({"cmd":"drag","object":)" + quoted(any(names)) + R"(,"to":)" + point() +
            R"(,"seconds":)" + std::to_string(secs(rng)) + "}");
    else if (p < 66) s.add(R"({"cmd":"press","world":)" + point() + "}");
    else if (p < 74) s.add(R"({"cmd":"move","world":)" + point() + "}");
    else if (p < 80) s.add(test::release());
    else if (p < 86) {
      const std::string f = std::to_string(pick(rng) % 3);
      s.add(R"({"cmd":"touch","finger":)" + f + R"(,"phase":"began","world":)" + point() + "}");
      s.add(R"({"cmd":"touch","finger":)" + f + R"(,"phase":"moved","world":)" + point() + "}");
      s.add(R"({"cmd":"touch","finger":)" + f + R"(,"phase":"ended","world":)" + point() + "}");
    } else if (p < 90) s.add(test::backKey());
    else if (p < 94) s.add(R"({"cmd":"load","scene":)" + quoted(any(kScenes)) + "}");
    else if (p < 97) {
      // Through the loading screen, as the game goes from scene to scene.
      s.add(R"({"cmd":"global","name":"SceneName","string":)" + quoted(any(kScenes)) + "}");
      s.add(test::load("LoadingScene"));
    } else if (p < 98) s.add(R"({"cmd":"screenshot","path":)" + quoted((dir.path() / "shot.png").string()) + "}");
    else s.add(test::stats(true));
    s.add(R"({"cmd":"wait","seconds":)" + std::to_string(pause(rng)) + "}");
  }
  const int alive = s.add(test::scene());
  std::vector<std::string> args;
  if (start != "MainMenu") args = {"--scene", start};
  test::GameRun run(s.text(), dir.path(), args);
  ASSERT_EQ(run.status(), 0) << run.dump().substr(0, 4000);
  const bool quit = run.services("device", "quit") == 1;  // Yes on the exit prompt ends the run
  EXPECT_TRUE(!run.reply(alive).is_null() || quit);
  int answered = 0;
  for (const auto& j : run.out()) {
    if (j.contains("reply") || j.contains("error")) ++answered;
    if (j.contains("raw")) ADD_FAILURE() << "not JSON: " << j["raw"];
    if (!j.contains("log") || j["log"]["level"] != "error") continue;
    const std::string text = j["log"]["text"];
    EXPECT_NE(text.find("couldn't be loaded"), std::string::npos) << text;
  }
  if (!quit) {
    EXPECT_EQ(answered, alive);
  }
}

// Whether a scene the monkey has been at still plays: the step after every monkey run, the autoplay
// player finishing the scene from whatever state the monkey left (a popup open, a task half done, the
// panel open). The paint canvas's test scene is no part of a dessert: no player finishes it.
int stillPlays(test::Script& s, const std::string& scene) {
  return scene == "TestPaintCanvas" ? s.add(test::scene())
                                    : s.add(R"({"cmd":"autoplay","scene":true,"timeout":120})");
}

TEST_P(MonkeyEveryScene, TheDriversMonkeyStaysInTheSceneAndLeavesItPlaying) {
  const std::string start = kScenes[GetParam()];
  test::TempDir dir;
  test::Script s = test::AcceptedMenu();
  // Where the loading screen leads, each time the monkey brings it back.
  s.add(R"({"cmd":"global","name":"SceneName","string":"FruitsSelectionScene"})");
  s.add(R"({"cmd":"load","scene":)" + nlohmann::json(start).dump() + "}");
  const int monkey = s.add(R"({"cmd":"monkey","events":300,"multitouch":true,"seed":)" + std::to_string(GetParam()) +
                           R"(,"scene":)" + nlohmann::json(start).dump() + "}");
  const int plays = stillPlays(s, start);
  test::GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump().substr(0, 4000);
  const nlohmann::json counts = run.reply(monkey);
  ASSERT_TRUE(counts.is_object()) << run.dump().substr(0, 4000);
  EXPECT_EQ(counts["events"], 300);
  EXPECT_FALSE(counts["quit"].get<bool>());
  EXPECT_EQ(counts["scenes"][0], start);
  for (const char* kind : {"taps", "drags", "touches", "backs"}) EXPECT_GT(counts[kind].get<int>(), 0) << kind;
  for (const auto& j : run.out())
    if (j.contains("log") && j["log"]["level"] == "error") ADD_FAILURE() << j["log"]["text"];
  EXPECT_EQ(run.error(plays), "") << "stuck after the monkey";
}

INSTANTIATE_TEST_SUITE_P(Scenes, MonkeyEveryScene, ::testing::Range(0, static_cast<int>(std::size(kScenes))),
                         [](const ::testing::TestParamInfo<int>& p) { return std::string(kScenes[p.param]); });

}  // namespace
