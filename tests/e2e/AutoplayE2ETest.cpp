// The built-in player through the real game: from a fresh installation it
// plays whole desserts of every fruit (three runs of two desserts, each
// starting at another fruit) without a console error or warning; a scene it
// cannot finish ends the run with status 3; and the driver's "autoplay"
// command finishes a scene left in an awkward state; the child style plays the
// picking games at a child's pace, unaimed, and still finishes every mini-game.
#include <gtest/gtest.h>

#include <string>

#include "support/DessertSteps.h"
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
  s.add(test::scene());  // never read: the game has quit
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
    s.add(test::wait(5.0f));
    s.add(test::load("AppleMiniGame"));
  }
  const int next = s.add(test::waitForScene("MixingScene", 60.0f));
  GameRun run(s.text(), dir.path(), {"--autoplay", "--scene", "AppleMiniGame"}, kLimit);
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.logged("Autoplay: stuck", "error"), 0) << run.dump().substr(0, 4000);
  EXPECT_EQ(run.reply(next), true);
}

struct Awkward {
  const char* name;
  const char* scene;
  std::vector<std::string> setup;  // driver lines that leave the scene half done
  const char* next;
};

void PrintTo(const Awkward& a, std::ostream* os) { *os << a.name; }

const Awkward kAwkward[] = {
    {"MenuWithTheParentalGateOpen",
     "MainMenu",
     {test::wait(1.6f), test::click("RateBtn"), test::wait(0.5f)},
     "FruitsSelectionScene"},
    // Left so by the monkey: the album open, and the settings over it.
    {"MenuWithTheAlbumOpenUnderTheSettings",
     "MainMenu",
     {test::wait(1.6f), test::click("OpenAlbum"), test::wait(0.5f),
      test::click("settingPanelOpen"), test::wait(0.5f)},
     "FruitsSelectionScene"},
    // The back key closes a notice shown again, so the exit prompt never stands over it.
    {"MenuWithThePrivacyNoticeShownAgain",
     "MainMenu",
     {test::wait(1.6f), test::click("ShowPrivacy"), test::wait(0.5f)},
     "FruitsSelectionScene"},
    {"MenuWithTheExitPromptOpen",
     "MainMenu",
     {test::wait(1.6f), test::backKey(), test::wait(0.5f)},
     "FruitsSelectionScene"},
    {"MixingWithTheLidOffAndTheSettingsOpen",
     "MixingScene",
     {test::wait(2.0f), test::tap("MilkBottleLid"), test::wait(1.0f),
      test::click("settingPanelOpen"), test::wait(0.5f)},
     "RollMakingScene"},
    {"CardsUnderTheHintAfterStrayTaps",
     "CardsMatchMiniGame",
     {test::wait(0.5f), test::tapAt(1.0f, 1.0f), test::tapAt(-2.0f, 3.0f),
      test::press(0.0f, -2.0f)},
     "CupDecorationScene"},
    {"PickingWithAFruitFallingAndTheFingerDown",
     "StrawbarryMiniGame",
     {test::wait(0.7f), test::click("OkBtn"), test::tap("Strawberry12"),
      test::press(3.0f, -6.0f)},
     "MixingScene"},
};

class AutoplayScene : public ::testing::TestWithParam<Awkward> {};

TEST_P(AutoplayScene, FinishesTheSceneFromWhereverItStands) {
  const Awkward& a = GetParam();
  test::TempDir dir;
  Script s;
  s.add(test::setPref("Privacy", 1));
  s.add(std::string(R"({"cmd":"load","scene":")") + a.scene + "\"}");
  for (const std::string& line : a.setup) s.add(line);
  const int played = s.add(R"({"cmd":"autoplay","scene":true,"timeout":120})");
  const int now = s.add(test::scene());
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
  s.add(test::load("TestPaintCanvas"));
  const int played = s.add(R"({"cmd":"autoplay","scene":true,"timeout":1})");
  const int bad = s.add(R"({"cmd":"autoplay"})");
  const int alive = s.add(test::scene());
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
  const int now = s.add(test::scene());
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
