// The built-in player through the real game: from a fresh installation it
// plays whole desserts of every fruit (three runs of two desserts, each
// starting at another fruit) without a console error or warning; a scene it
// cannot finish ends the run with status 3; and the driver's "autoplay"
// command finishes a scene left in an awkward state; the child style plays the
// picking games at a child's pace, unaimed, and still finishes every mini-game.
#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using test::GameRun;
using test::Script;

// The one warning the game prints by design: the roll-making canvas joins its strokes.
const char* const kJoinedStrokes = "Custom mesh used, but connectBrushStokes is enabled";
constexpr std::chrono::milliseconds kLimit{600000};

class AutoplayDesserts : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayDesserts, TwoWholeDessertsFromAFreshInstallEndTheRunCleanly) {
  const int first = GetParam();
  test::TempDir dir;
  Script s;
  const int done = s.add(R"({"cmd":"wait_until","log":"Autoplay: 2 desserts done","timeout":900})");
  s.add(R"({"cmd":"scene"})");  // never read: the game has quit
  GameRun run(s.text(), dir.path(),
              {"--seed", std::to_string(11 + first), "--autoplay", "--desserts", "2", "--first-fruit", std::to_string(first)},
              kLimit);
  EXPECT_EQ(run.status(), 0) << run.dump().substr(0, 4000);
  EXPECT_EQ(run.reply(done), true);
  EXPECT_EQ(run.reply(2), nullptr);
  for (int d = 0; d < 2; ++d)
    EXPECT_EQ(run.logged("Autoplay: dessert " + std::to_string(d + 1) + " done (fruit " + std::to_string(first + d) + ", "), 1)
        << d;
  // The privacy notice was accepted through its button, so the adverts started.
  EXPECT_EQ(run.services("ads", "initialize"), 1);
  EXPECT_EQ(run.logged("", "error"), 0) << run.dump().substr(0, 4000);
  EXPECT_EQ(run.logged("", "warning"), run.logged(kJoinedStrokes, "warning"));
}

INSTANTIATE_TEST_SUITE_P(FirstFruit, AutoplayDesserts, ::testing::Values(0, 2, 4));

TEST(AutoplayE2E, ARunStuckInASceneSaysWhereAndEndsWithStatusThree) {
  test::TempDir dir;
  Script s;
  const int stuck = s.add(R"({"cmd":"wait_until","log":"Autoplay: stuck in TestPaintCanvas (no progress for 60 s","timeout":70})");
  GameRun run(s.text(), dir.path(), {"--autoplay", "--scene", "TestPaintCanvas"});
  EXPECT_EQ(run.status(), 3);
  EXPECT_EQ(run.reply(stuck), true);
  EXPECT_EQ(run.logged("Autoplay: stuck", "error"), 1);
  EXPECT_EQ(run.frameOfLog("Autoplay: stuck"), 3600);
}

// A reload of the same scene (a mini-game's Replay; here the driver's load, a few seconds in each time) is a
// new scene to the player: what it does there is progress again, however often the scene comes round.
TEST(AutoplayE2E, AMiniGamePlayedOverAndOverIsNeverTakenForStuck) {
  test::TempDir dir;
  Script s;
  for (int round = 0; round < 14; ++round) {
    s.add(R"({"cmd":"wait","seconds":5})");
    s.add(R"({"cmd":"load","scene":"AppleMiniGame"})");
  }
  const int next = s.add(R"({"cmd":"wait_until","scene":"MixingScene","timeout":60})");
  GameRun run(s.text(), dir.path(), {"--autoplay", "--scene", "AppleMiniGame"}, kLimit);
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.logged("Autoplay: stuck", "error"), 0) << run.dump().substr(0, 4000);
  EXPECT_EQ(run.reply(next), true);
}

struct Awkward {
  const char* name;
  const char* scene;
  std::vector<const char*> setup;  // driver lines that leave the scene half done
  const char* next;
};

void PrintTo(const Awkward& a, std::ostream* os) { *os << a.name; }

const Awkward kAwkward[] = {
    {"MenuWithTheParentalGateOpen",
     "MainMenu",
     {R"({"cmd":"wait","seconds":1.6})", R"({"cmd":"click","handler":"RateBtn"})", R"({"cmd":"wait","seconds":0.5})"},
     "FruitsSelectionScene"},
    // Left so by the monkey: the album open, and the settings over it.
    {"MenuWithTheAlbumOpenUnderTheSettings",
     "MainMenu",
     {R"({"cmd":"wait","seconds":1.6})", R"({"cmd":"click","handler":"OpenAlbum"})", R"({"cmd":"wait","seconds":0.5})",
      R"({"cmd":"click","handler":"settingPanelOpen"})", R"({"cmd":"wait","seconds":0.5})"},
     "FruitsSelectionScene"},
    // The back key closes a notice shown again, so the exit prompt never stands over it.
    {"MenuWithThePrivacyNoticeShownAgain",
     "MainMenu",
     {R"({"cmd":"wait","seconds":1.6})", R"({"cmd":"click","handler":"ShowPrivacy"})", R"({"cmd":"wait","seconds":0.5})"},
     "FruitsSelectionScene"},
    {"MenuWithTheExitPromptOpen",
     "MainMenu",
     {R"({"cmd":"wait","seconds":1.6})", R"({"cmd":"key","key":"back"})", R"({"cmd":"wait","seconds":0.5})"},
     "FruitsSelectionScene"},
    {"MixingWithTheLidOffAndTheSettingsOpen",
     "MixingScene",
     {R"({"cmd":"wait","seconds":2})", R"({"cmd":"tap","object":"MilkBottleLid"})", R"({"cmd":"wait","seconds":1})",
      R"({"cmd":"click","handler":"settingPanelOpen"})", R"({"cmd":"wait","seconds":0.5})"},
     "RollMakingScene"},
    {"CardsUnderTheHintAfterStrayTaps",
     "CardsMatchMiniGame",
     {R"({"cmd":"wait","seconds":0.5})", R"({"cmd":"tap","world":[1,1]})", R"({"cmd":"tap","world":[-2,3]})",
      R"({"cmd":"press","world":[0,-2]})"},
     "CupDecorationScene"},
    {"PickingWithAFruitFallingAndTheFingerDown",
     "StrawbarryMiniGame",
     {R"({"cmd":"wait","seconds":0.7})", R"({"cmd":"click","handler":"OkBtn"})", R"({"cmd":"tap","object":"Strawberry12"})",
      R"({"cmd":"press","world":[3,-6]})"},
     "MixingScene"},
};

class AutoplayScene : public ::testing::TestWithParam<Awkward> {};

TEST_P(AutoplayScene, FinishesTheSceneFromWhereverItStands) {
  const Awkward& a = GetParam();
  test::TempDir dir;
  Script s;
  s.add(R"({"cmd":"pref","set":"Privacy","int":1})");
  s.add(std::string(R"({"cmd":"load","scene":")") + a.scene + "\"}");
  for (const char* line : a.setup) s.add(line);
  const int played = s.add(R"({"cmd":"autoplay","scene":true,"timeout":120})");
  const int now = s.add(R"({"cmd":"scene"})");
  GameRun run(s.text(), dir.path(), {}, kLimit);
  ASSERT_EQ(run.status(), 0);
  for (int line = 1; line <= s.lines(); ++line) ASSERT_EQ(run.error(line), "") << "line " << line;
  EXPECT_EQ(run.reply(played), true);
  EXPECT_EQ(run.reply(now), a.next);
  EXPECT_EQ(run.logged("", "error"), 0) << run.dump().substr(0, 4000);
  EXPECT_EQ(run.services("device", "openUrl"), 0);  // nothing that leaves the game
}

INSTANTIATE_TEST_SUITE_P(Awkward, AutoplayScene, ::testing::ValuesIn(kAwkward),
                         [](const ::testing::TestParamInfo<Awkward>& p) { return std::string(p.param.name); });

TEST(AutoplaySceneE2E, ASceneThePlayerCannotFinishIsAnErrorNamingIt) {
  test::TempDir dir;
  Script s;
  s.add(R"({"cmd":"load","scene":"TestPaintCanvas"})");
  const int played = s.add(R"({"cmd":"autoplay","scene":true,"timeout":1})");
  const int bad = s.add(R"({"cmd":"autoplay"})");
  const int alive = s.add(R"({"cmd":"scene"})");
  GameRun run(s.text(), dir.path());
  EXPECT_NE(run.error(played).find("still in TestPaintCanvas"), std::string::npos) << run.error(played);
  EXPECT_NE(run.error(bad).find("\"scene\""), std::string::npos) << run.error(bad);
  EXPECT_EQ(run.reply(alive), "TestPaintCanvas");
}

struct ChildGame {
  const char* scene;
  const char* fruitPrefix;  // what a tap on a hanging fruit logs ("": a catching game)
};

void PrintTo(const ChildGame& g, std::ostream* os) { *os << g.scene; }

class AutoplayChild : public ::testing::TestWithParam<ChildGame> {};

TEST_P(AutoplayChild, TapsAtAChildsPaceWithoutAimingAndFinishesTheGame) {
  const ChildGame& g = GetParam();
  test::TempDir dir;
  Script s;
  const int played = s.add(R"({"cmd":"autoplay","scene":true,"timeout":200})");
  const int now = s.add(R"({"cmd":"scene"})");
  GameRun run(s.text(), dir.path(), {"--autoplay-style", "child", "--seed", "4", "--scene", g.scene}, kLimit);
  ASSERT_EQ(run.status(), 0);
  EXPECT_EQ(run.reply(played), true) << run.error(played);
  EXPECT_EQ(run.reply(now), "MixingScene");
  EXPECT_EQ(run.logged("Next Scene") + run.logged("Game Replay"), 1);
  EXPECT_EQ(run.logged("", "error"), 0) << run.dump().substr(0, 4000);
  if (!*g.fruitPrefix) return;
  std::vector<long> taps;
  for (const auto& line : run.out())
    if (line.contains("log") && line["log"]["text"].get<std::string>().rfind(g.fruitPrefix, 0) == 0)
      taps.push_back(line["frame"].get<long>());
  ASSERT_GT(taps.size(), 10u);
  // Never quicker than a child: at least half a second between two fruit (a tap beside one
  // that hits another counts as one).
  for (size_t i = 1; i < taps.size(); ++i) EXPECT_GE(taps[i] - taps[i - 1], 29) << "tap " << i;
  // Unaimed: a good share of what fell missed the basket.
  const size_t caught = run.framesOfSound("FruitCollectSound").size();
  EXPECT_LT(caught, taps.size() * 9 / 10);
  EXPECT_GT(caught, taps.size() / 4);
}

INSTANTIATE_TEST_SUITE_P(Games, AutoplayChild,
                         ::testing::Values(ChildGame{"GrapesMiniGame", "Bunch"}, ChildGame{"StrawbarryMiniGame", "Strawberry"},
                                           ChildGame{"FruitMiniGame", ""}),
                         [](const ::testing::TestParamInfo<ChildGame>& p) { return std::string(p.param.scene); });

}  // namespace
