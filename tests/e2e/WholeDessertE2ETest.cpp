// One whole dessert played through the real game from a fresh installation:
// the privacy notice and Play, the apple catching game, mixing, roll making,
// the card game, the cup decoration with the third cup and the final
// decoration, whose Replay leads back to the fruit selection, every move
// through the loading screen. The play answers the game as it goes (where each
// apple falls, how the cards are dealt), so the run goes through a pipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/LiveGame.h"

namespace {

using nlohmann::json;
using test::click;
using test::query;
using test::Script;
using test::wait;

constexpr int kApple = 5;
constexpr int kCup = 2;    // not the cup every scene starts with
constexpr int kCream = 4;  // nor the cream
constexpr size_t kCatchesToWin = 10;
// The one warning the game prints by design: the roll-making canvas joins its strokes.
const char* const kJoinedStrokes = "Custom mesh used, but connectBrushStokes is enabled";

class WholeDessertE2E : public ::testing::Test {
 protected:
  /// Plays `s` and checks that nothing went wrong so far: every line answered, none refused, no console
  /// error or warning.
  void play(const Script& s, const std::string& where) {
    ASSERT_TRUE(game.play(s)) << where << "\n" << game.out().dump();
    for (int line = s.lines() - s.added() + 1; line <= s.lines(); ++line)
      ASSERT_EQ(game.out().error(line), "") << where << ", line " << line;
    ASSERT_EQ(game.out().logged("", "error"), 0) << where << "\n" << game.out().dump();
    ASSERT_EQ(game.out().logged("", "warning"), game.out().logged(kJoinedStrokes, "warning")) << where << "\n"
                                                                                            << game.out().dump();
  }
  /// The step that ends a scene with a scene switch: the loading screen comes, then `scene`.
  void leaveFor(Script& s, const std::string& scene) {
    const int loading = s.add(test::waitForScene("LoadingScene", 2));
    const int target = s.add(test::global("SceneName"));
    const int arrived = s.add(test::waitForScene(scene, 10));
    s.add(test::waitFrames(2));
    const int active = s.add(test::scene());
    ASSERT_NO_FATAL_FAILURE(play(s, "on the way to " + scene));
    EXPECT_EQ(game.out().error(loading), "") << "to " << scene;
    EXPECT_EQ(game.out().reply(target), scene);
    ASSERT_EQ(game.out().error(arrived), "") << game.out().dump();
    ASSERT_EQ(game.out().reply(active), scene);
  }
  json reply(int line) const { return game.out().reply(line); }

  /// Holds the basket under each apple as it comes down, until ten are caught.
  void catchApples() {
    Script s = game.next();
    s.add(wait(0.6f));
    s.add(click("OkBtn"));
    s.add(test::press(0.0f, -3.29f));
    ASSERT_NO_FATAL_FAILURE(play(s, "the catching game's start"));
    // Every apple is good: the basket goes under each in turn, the last of the ten two spawns before the end.
    std::vector<float> fallingAt;  // x of every apple, in the order they appeared
    while (fallingAt.size() < kCatchesToWin + 2) {
      const std::string which = "apple " + std::to_string(fallingAt.size());
      Script next = game.next();
      next.add(R"({"cmd":"wait_until","log":"next","timeout":2})");
      const int apples = next.add(R"({"cmd":"find","tag":"Apple"})");
      ASSERT_NO_FATAL_FAILURE(play(next, which));
      std::string newest;  // the last one found that does not ride in the basket
      for (const auto& p : reply(apples))
        if (p.get<std::string>().rfind("Basket/", 0) != 0) newest = p;
      ASSERT_NE(newest, "") << which;
      Script look = game.next();
      const int at = look.add(query(newest));
      ASSERT_NO_FATAL_FAILURE(play(look, which));
      fallingAt.push_back(reply(at)["position"][0].get<float>());
      // The apple two spawns back is half-way down now.
      if (fallingAt.size() >= 3) {
        Script move = game.next();
        move.add(R"({"cmd":"move","world":)" + test::point(fallingAt[fallingAt.size() - 3], -3.29f) + "}");
        ASSERT_NO_FATAL_FAILURE(play(move, which));
      }
    }
    Script end = game.next();
    const int won = end.add(R"({"cmd":"wait_until","log":"Next Scene","timeout":2})");
    end.add(wait(0.5f));
    end.add(test::release());
    const int popup = end.add(query("FinalPopup"));
    end.add(click("NextBtnPress"));
    ASSERT_NO_FATAL_FAILURE(play(end, "the catching game's end"));
    EXPECT_EQ(game.out().error(won), "");
    EXPECT_EQ(game.out().loggedExactly("Basket"), static_cast<int>(kCatchesToWin));
    EXPECT_TRUE(reply(popup)["activeInHierarchy"].get<bool>());
  }

  /// Reads the deal before OK, then turns the pairs.
  void matchCards() {
    Script s = game.next();
    s.add(test::waitFrames(2));
    std::vector<int> faces;
    for (int i = 0; i < 12; ++i) faces.push_back(s.add(query("Cards/" + std::to_string(i))));
    ASSERT_NO_FATAL_FAILURE(play(s, "the deal"));
    std::vector<std::string> dealt;
    for (int line : faces) dealt.push_back(reply(line)["sprite"].get<std::string>());
    const auto pairs = test::cardPairs(dealt);
    ASSERT_EQ(pairs.size(), 6u);
    Script turn = game.next();
    turn.add(click("OkBtn"));
    for (const auto& [face, two] : pairs) {
      for (int card : two) turn.add(test::tapCard(card));
      turn.add(wait(0.45f));
    }
    turn.add(wait(0.5f));
    turn.add(click("NextBtnPress"));
    ASSERT_NO_FATAL_FAILURE(play(turn, "the cards"));
    EXPECT_EQ(game.out().loggedExactly("Game Complete"), 1);
  }

  test::TempDir dir;
  test::LiveGame game{dir.path() / "fresh"};
};

TEST_F(WholeDessertE2E, AFreshInstallPlaysOneAppleDessertFromTheMenuToTheNextDessertsFruitSelection) {
  // A fresh installation: the notice shows once the splash has gone.
  Script menu = game.next();
  menu.add(wait(1.6f));
  const int notice = menu.add(query("PrivacyBox"));
  menu.add(click("PrivacyOkay"));
  menu.add(click("PlayBtn"));
  ASSERT_NO_FATAL_FAILURE(play(menu, "the main menu"));
  EXPECT_TRUE(reply(notice)["activeInHierarchy"].get<bool>());
  {
    Script s = game.next();
    ASSERT_NO_FATAL_FAILURE(leaveFor(s, "FruitsSelectionScene"));
  }
  {
    Script s = game.next();
    s.add(wait(0.3f));
    s.add(click("FruitsBtnPress", kApple));
    ASSERT_NO_FATAL_FAILURE(leaveFor(s, "AppleMiniGame"));
  }
  ASSERT_NO_FATAL_FAILURE(catchApples());
  {
    Script s = game.next();
    ASSERT_NO_FATAL_FAILURE(leaveFor(s, "MixingScene"));
  }
  {
    Script s = game.next();
    s.add(wait(1.8f));
    s.add(test::tap("MilkBottleLid"));
    s.add(wait(0.6f));
    test::pourMilk(s);
    s.add(wait(7.0f));
    test::pourSugar(s);
    s.add(wait(5.5f));
    test::pourFruits(s, kApple);
    s.add(wait(4.5f));
    test::pourFlavour(s, kApple);
    s.add(wait(7.5f));
    test::holdScraper(s);
    test::stir(s, 500);
    s.add(test::release());
    s.add(wait(1.0f));
    s.add(click("NextBtnPress"));
    ASSERT_NO_FATAL_FAILURE(leaveFor(s, "RollMakingScene"));
  }
  {
    Script s = game.next();
    s.add(test::waitFrames(2));
    test::syrupDone(s, 1);
    for (int pass = 0; pass < 5; ++pass) test::scraperPass(s, 0.4f);
    s.add(wait(0.5f));
    s.add(click("NextBtnPress"));
    ASSERT_NO_FATAL_FAILURE(leaveFor(s, "CardsMatchMiniGame"));
  }
  ASSERT_NO_FATAL_FAILURE(matchCards());
  {
    Script s = game.next();
    ASSERT_NO_FATAL_FAILURE(leaveFor(s, "CupDecorationScene"));
  }
  {
    Script s = game.next();
    s.add(test::waitFrames(2));
    test::chooseCup(s, kCup);
    const int cupKept = s.add(test::global("CupNumber"));
    test::squirtCream(s, kCream);
    s.add(click("DoneTaskBtn"));
    s.add(click("NextBtnPress"));
    ASSERT_NO_FATAL_FAILURE(play(s, "the cup decoration"));
    EXPECT_EQ(reply(cupKept), kCup);
    ASSERT_NO_FATAL_FAILURE(leaveFor(s = game.next(), "FinalDecorationScene"));
  }
  const std::filesystem::path shot = dir.path() / "final.png";
  {
    Script s = game.next();
    s.add(wait(0.5f));
    const int cup = s.add(query("MainCup"));
    const int roll = s.add(query("Roll"));
    const int cream = s.add(query("Cream"));
    s.add(click("DecorationButton", 1));
    s.add(click("FruitsBtn", 2));
    s.add(wait(1.1f));
    s.add(click("DoneBtnPress"));
    s.add(click("FinalDoneButtonPress"));
    s.add(wait(0.5f));
    for (int bite = 0; bite < 3; ++bite) s.add(click("BiteEatBtn"));
    s.add(test::screenshot(shot.string()));
    s.add(click("ReplayBtnPress"));
    ASSERT_NO_FATAL_FAILURE(play(s, "the final decoration"));
    EXPECT_EQ(reply(cup)["sprite"], "CupDecorationScene/MainCup/Cup" + std::to_string(kCup));
    EXPECT_EQ(reply(roll)["sprite"], "CupDecorationScene/CupRolls/Roll" + std::to_string(kApple));
    EXPECT_EQ(reply(cream)["sprite"], "CupDecorationScene/WhippingCream/Cream" + std::to_string(kCream));
    ASSERT_NO_FATAL_FAILURE(leaveFor(s = game.next(), "FruitsSelectionScene"));
  }
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(game.finish(), 0);
  EXPECT_EQ(game.out().logged("", "error"), 0) << game.out().dump();
  EXPECT_EQ(game.out().logged("", "warning"), game.out().logged(kJoinedStrokes, "warning"));
}

}  // namespace
