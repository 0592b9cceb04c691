// The game on assets it can read by name but not list, as an APK's: every scene plays through to
// the next one with the built-in player, and the card game deals its twelve cards, knowing its
// pictures from the asset index alone; a damaged index is reported and the game plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/res/Assets.h"
#include "support/DessertSteps.h"
#include "support/FileBytes.h"
#include "support/GameRun.h"
#include "support/Sandbox.h"
#include "support/Script.h"

namespace {

namespace fs = std::filesystem;
using test::GameRun;
using test::Script;

// The one warning the game prints by design: the roll-making canvas joins its strokes.
const char* const kJoinedStrokes = "Custom mesh used, but connectBrushStokes is enabled";
// Only for tests: no player finishes it.
const char* const kTestScene = "TestPaintCanvas";

struct Played {
  const char* scene;
  const char* next;  // null: any scene but this one (the fruit selection picks a fruit)
  const char* setup = nullptr;
};

void PrintTo(const Played& p, std::ostream* os) { *os << p.scene; }

const Played kScenes[] = {
    {"MainMenu", "FruitsSelectionScene"},
    {"LoadingScene", "CardsMatchMiniGame", R"({"cmd":"global","name":"SceneName","string":"CardsMatchMiniGame"})"},
    {"FruitsSelectionScene", nullptr},
    {"StrawbarryMiniGame", "MixingScene"},
    {"PineAppleMiniGame", "MixingScene"},
    {"FruitMiniGame", "MixingScene"},
    {"GrapesMiniGame", "MixingScene"},
    {"AppleMiniGame", "MixingScene"},
    {"MixingScene", "RollMakingScene"},
    {"RollMakingScene", "CardsMatchMiniGame"},
    {"CardsMatchMiniGame", "CupDecorationScene"},
    {"CupDecorationScene", "FinalDecorationScene"},
    {"FinalDecorationScene", "FruitsSelectionScene"},
};

class UnlistableAssets : public ::testing::Test {
 protected:
  void SetUp() override { makeAssets([](const fs::path&) {}); }
  // The assets changed by `change`, then made unlistable.
  void makeAssets(const std::function<void(const fs::path&)>& change) {
    change(sandbox_.copyAssets(dir_.path() / "assets"));
    sandbox_.unlistableAssets();
    if (const std::string why = sandbox_.unavailable(); !why.empty()) GTEST_SKIP() << why;
  }
  GameRun run(const Script& s) const {
    return GameRun(s.text(), dir_.path() / "data", {}, std::chrono::minutes(5), sandbox_.launcher());
  }
  std::string assets() const { return (dir_.path() / "assets").string(); }

  test::TempDir dir_;
  test::Sandbox sandbox_;
};

class EveryScene : public UnlistableAssets, public ::testing::WithParamInterface<Played> {};

TEST_P(EveryScene, PlaysThroughToTheNextSceneWithoutAnError) {
  const Played& p = GetParam();
  Script s;
  s.add(test::setPref("Privacy", 1));
  if (p.setup) s.add(p.setup);
  s.add(std::string(R"({"cmd":"load","scene":")") + p.scene + "\"}");
  const int played = s.add(R"({"cmd":"autoplay","scene":true,"timeout":120})");
  const int now = s.add(test::scene());
  const GameRun r = run(s);
  ASSERT_EQ(r.status(), 0) << r.dump().substr(0, 4000);
  EXPECT_EQ(r.reply(played), true) << r.error(played);
  if (p.next) EXPECT_EQ(r.reply(now), p.next);
  else EXPECT_NE(r.reply(now), p.scene);
  EXPECT_EQ(r.logged("", "error"), 0) << r.dump().substr(0, 4000);
  EXPECT_EQ(r.logged("", "warning"), r.logged(kJoinedStrokes, "warning")) << r.dump().substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Unlistable, EveryScene, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Played>& p) { return std::string(p.param.scene); });

TEST(UnlistableAssetsTable, NamesEverySceneTheGameShips) {
  eng::Assets::setRoot(RT_TEST_ASSETS);
  for (const std::string& scene : eng::Assets::list("scenes", ".json"))
    EXPECT_TRUE(scene == kTestScene ||
                std::any_of(std::begin(kScenes), std::end(kScenes), [&](const Played& p) { return scene == p.scene; }))
        << scene;
}

TEST_F(UnlistableAssets, TheCardGameDealsSixPicturesTwiceFromTheIndex) {
  Script s;
  s.add(test::load("CardsMatchMiniGame"));
  s.add(test::waitFrames(2));
  std::vector<int> cards;
  for (int i = 0; i < 12; ++i) cards.push_back(s.add(R"({"cmd":"query","object":"Cards/)" + std::to_string(i) + "\"}"));
  const GameRun r = run(s);
  ASSERT_EQ(r.status(), 0) << r.dump().substr(0, 4000);
  std::map<std::string, int> shown;
  for (const int line : cards) ++shown[r.reply(line).value("sprite", "")];
  EXPECT_EQ(shown.size(), 6u) << r.dump().substr(0, 4000);
  for (const auto& [sprite, count] : shown) {
    EXPECT_EQ(sprite.rfind("CardsMatchMiniGame/Cards/", 0), 0u) << sprite;
    EXPECT_EQ(count, 2) << sprite;
  }
  EXPECT_EQ(r.logged("", "error"), 0) << r.dump().substr(0, 4000);
}

struct DamagedIndex {
  const char* name;
  std::function<void(const fs::path&)> damage;
  std::vector<std::string> errors;  // "@" stands for the asset copy
};

void PrintTo(const DamagedIndex& d, std::ostream* os) { *os << d.name; }

const DamagedIndex kDamaged[] = {
    {"Missing",
     [](const fs::path& a) { fs::remove(a / "index.txt"); },
     {"Asset index @/index.txt is missing or unreadable: no folder lists any file",
      "CardsMatch: sprites/CardsMatchMiniGame/Cards holds 0 pictures, twelve are needed; no cards are dealt"}},
    {"NotAnIndex",
     [](const fs::path& a) { test::writeBytes(a / "index.txt", "<html>\nsprites/CardsMatchMiniGame/Cards/Card01Apple.svg\n"); },
     {"Asset index @/index.txt is not an asset index (its first line is not \"# Rolled Treats asset index 1\"): no "
      "folder lists any file",
      "CardsMatch: sprites/CardsMatchMiniGame/Cards holds 0 pictures, twelve are needed; no cards are dealt"}},
    {"NamesAMissingCard",
     [](const fs::path& a) { fs::remove(a / "sprites/CardsMatchMiniGame/Cards/Card07Heart.svg"); },
     {"Asset index @/index.txt names sprites/CardsMatchMiniGame/Cards/Card07Heart.svg, but "
      "@/sprites/CardsMatchMiniGame/Cards/Card07Heart.svg is missing",
      "CardsMatch: sprites/CardsMatchMiniGame/Cards holds 11 pictures, twelve are needed; no cards are dealt"}},
};

class ADamagedIndex : public UnlistableAssets, public ::testing::WithParamInterface<DamagedIndex> {
 protected:
  void SetUp() override { makeAssets(GetParam().damage); }
};

TEST_P(ADamagedIndex, IsReportedNamingItAndTheGamePlaysOn) {
  Script s;
  s.add(test::load("CardsMatchMiniGame"));
  s.add(test::wait(1.0f));
  test::openAccepted(s, "MainMenu");
  const int played = s.add(R"({"cmd":"autoplay","scene":true,"timeout":60})");
  const GameRun r = run(s);
  EXPECT_EQ(r.status(), 0) << r.dump().substr(0, 4000);
  EXPECT_EQ(r.reply(played), true) << r.error(played);
  std::vector<std::string> expected, errors;
  for (std::string e : GetParam().errors) {
    for (size_t at; (at = e.find('@')) != std::string::npos;) e.replace(at, 1, assets());
    expected.push_back(e);
  }
  for (const auto& j : r.out())
    if (j.contains("log") && j["log"]["level"] == "error") errors.push_back(j["log"]["text"]);
  EXPECT_EQ(errors, expected);
}

INSTANTIATE_TEST_SUITE_P(Unlistable, ADamagedIndex, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<DamagedIndex>& p) { return std::string(p.param.name); });

}  // namespace
