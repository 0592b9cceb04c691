// The parental gate in front of the store link, played through the real game:
// the link opens only after the digits asked for, never on a wrong key, the
// close button or the back key, and never from a seeded storm of random taps.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/LiveGame.h"

namespace {

using nlohmann::json;
using test::click;
using test::Script;

const std::string kAnswer = test::global("ParentalGate.answer");
const char* const kGate = R"({"cmd":"find","name":"ParentalGate"})";
const std::string kForUi = test::global("ForUI");

class ParentalGateE2E : public ::testing::Test {
 protected:
  void play(const Script& s) { ASSERT_TRUE(game.play(s)) << game.out().dump(); }
  json reply(int line) const { return game.out().reply(line); }
  int storeLinks() const { return game.out().services("device", "openUrl"); }
  /// Taps Rate; the digits the gate asks for.
  std::string openGate() {
    Script s = game.next();
    s.add(click("RateBtn"));
    const int answer = s.add(kAnswer);
    play(s);
    return reply(answer).is_string() ? reply(answer).get<std::string>() : "";
  }

  test::TempDir dir;
  test::LiveGame game{dir.path()};
};

TEST_F(ParentalGateE2E, TheStoreLinkOpensOnlyAfterTheRightDigits) {
  Script menu = test::AcceptedMenu();
  ASSERT_NO_FATAL_FAILURE(play(menu));

  // Back key: closed, nothing opened, and the same key press opens no exit prompt.
  std::string answer = openGate();
  ASSERT_EQ(answer.size(), 3u) << game.out().dump();
  Script s = game.next();
  const int blocked = s.add(kForUi);
  s.add(click("PlayBtn"));  // lands on the gate's dim, not on Play
  s.add(test::wait(0.6f));
  const int stillMenu = s.add(test::scene());
  s.add(test::backKey());
  const int afterBack = s.add(kGate);
  const int released = s.add(kForUi);
  const int noAnswer = s.add(kAnswer);
  ASSERT_NO_FATAL_FAILURE(play(s));
  EXPECT_EQ(reply(blocked), true);
  EXPECT_EQ(reply(stillMenu), "MainMenu") << "Play took a tap through the gate";
  EXPECT_EQ(reply(afterBack), json::array());
  EXPECT_EQ(reply(released), false);
  EXPECT_EQ(reply(noAnswer), "");
  EXPECT_EQ(game.out().logged("Exit Button Pressed"), 0);

  // The close button.
  ASSERT_EQ(openGate().size(), 3u);
  s = game.next();
  s.add(click("GateClose"));
  const int afterClose = s.add(kGate);
  ASSERT_NO_FATAL_FAILURE(play(s));
  EXPECT_EQ(reply(afterClose), json::array());

  // A wrong key after a right one: the message, the keys locked, then closed.
  answer = openGate();
  ASSERT_EQ(answer.size(), 3u);
  const int wrongDigit = (answer[1] - '0' + 1) % 10;
  s = game.next();
  s.add(click("GateKey", answer[0] - '0'));
  s.add(click("GateKey", wrongDigit));
  const int message = s.add(test::query("GateMessage"));
  s.add(click("GateKey", answer[1] - '0'));
  s.add(click("GateKey", answer[2] - '0'));  // too late: the gate is closing
  const int key = s.add(test::query("Keys0"));
  s.add(test::wait(1.3f));
  const int afterWrong = s.add(kGate);
  ASSERT_NO_FATAL_FAILURE(play(s));
  EXPECT_TRUE(reply(message)["activeInHierarchy"].get<bool>()) << game.out().dump();
  EXPECT_EQ(reply(key)["interactable"], false);
  EXPECT_EQ(reply(afterWrong), json::array());
  EXPECT_EQ(storeLinks(), 0) << "the store opened without the right digits";

  // The right digits: the link, once, and the gate gone.
  answer = openGate();
  ASSERT_EQ(answer.size(), 3u);
  s = game.next();
  s.add(click("GateKey", answer[0] - '0'));
  s.add(click("GateKey", answer[1] - '0'));
  const int beforeLast = s.add(kGate);
  ASSERT_NO_FATAL_FAILURE(play(s));
  EXPECT_EQ(storeLinks(), 0);
  EXPECT_EQ(reply(beforeLast).size(), 1u);
  s = game.next();
  s.add(click("GateKey", answer[2] - '0'));
  const int afterPass = s.add(kGate);
  const int freed = s.add(kForUi);
  ASSERT_NO_FATAL_FAILURE(play(s));
  EXPECT_EQ(storeLinks(), 1) << game.out().dump();
  EXPECT_EQ(reply(afterPass), json::array());
  EXPECT_EQ(reply(freed), false);
  EXPECT_EQ(game.finish(), 0);
  EXPECT_EQ(game.out().logged("", "error"), 0) << game.out().dump();
}

// What a child mashing the screen does: keys and blank spots of the panel at random, opening after opening.
TEST(ParentalGateRandomE2E, RandomTapsNeverOpenTheStoreLink) {
  constexpr int kOpenings = 50;
  constexpr int kTapsPerOpening = 6;
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> digit(0, 9), coin(0, 1);
  // The keypad's area: under it, once the gate has gone, lies the Play button, so the taps of one opening
  // fall within the gate's closing time.
  std::uniform_real_distribution<float> x(-2.7f, 2.7f), y(-5.5f, 1.2f);
  test::TempDir dir;
  Script s = test::AcceptedMenu();
  std::vector<int> answers;
  for (int i = 0; i < kOpenings; ++i) {
    s.add(click("RateBtn"));
    answers.push_back(s.add(kAnswer));
    for (int t = 0; t < kTapsPerOpening; ++t) {
      if (coin(random)) s.add(click("GateKey", digit(random)));
      else s.add(R"({"cmd":"tap","world":)" + test::point(x(random), y(random)) + "}");
    }
    s.add(test::wait(1.3f));
  }
  const int scene = s.add(test::scene());
  test::GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (int line : answers) ASSERT_EQ(run.reply(line).get<std::string>().size(), 3u) << "no gate at line " << line;
  EXPECT_EQ(run.services("device", "openUrl"), 0) << run.dump();
  EXPECT_EQ(run.reply(scene), "MainMenu");
  // The taps did reach the keys: nearly every opening ended on a wrong one.
  EXPECT_GE(static_cast<int>(run.framesOfSound("CardWrongMatch").size()), kOpenings * 9 / 10);
}

}  // namespace
