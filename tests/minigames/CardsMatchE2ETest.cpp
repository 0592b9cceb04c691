// The card-matching game played through the real game with a fixed seed: the
// deal, a mismatch, taps that must be ignored, and the full set of pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::Script;
using test::tapCard;

const std::vector<std::string> kStart = {"--scene", "CardsMatchMiniGame"};

std::string cover(int card) { return R"({"cmd":"query","object":"CardTop)" + std::to_string(card) + R"("})"; }

/// The twelve pictures of the seed-7 deal, read from the cards before OK.
std::vector<std::string> deal() {
  test::TempDir dir;
  Script s;
  s.add(test::waitFrames(2));
  std::vector<int> lines;
  for (int i = 0; i < 12; ++i) lines.push_back(s.add(R"({"cmd":"query","object":"Cards/)" + std::to_string(i) + R"("})"));
  GameRun run(s.text(), dir.path(), kStart);
  std::vector<std::string> out;
  for (int line : lines) out.push_back(run.reply(line)["sprite"].get<std::string>());
  return out;
}

/// The first card whose picture is not card a's.
int mismatchOf(const std::vector<std::string>& cards, int a) {
  int b = 0;
  while (cards[static_cast<size_t>(b)] == cards[static_cast<size_t>(a)]) ++b;
  return b;
}

/// OK, then cards a and b opened 0.3 s apart; the line of the second tap.
int openTwo(Script& s, int a, int b) {
  s.add(test::waitFrames(2));
  s.add(test::click("OkBtn"));
  s.add(tapCard(a));
  s.add(test::wait(0.3f));
  return s.add(tapCard(b));
}

TEST(CardsMatchE2E, TheDealHoldsTheFirstSixPicturesTwiceEach) {
  const std::vector<std::string> cards = deal();
  std::map<std::string, int> count;
  for (const auto& c : cards) ++count[c];
  const std::vector<std::string> firstSix = {"Card01Apple", "Card02Strawberry", "Card03Sun",
                                             "Card04Fish",  "Card05Grapes",     "Card06Carrot"};
  ASSERT_EQ(count.size(), 6u);
  for (const auto& name : firstSix) EXPECT_EQ(count["CardsMatchMiniGame/Cards/" + name], 2) << name;
  std::vector<std::string> sorted = cards;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_NE(cards, sorted) << "the order is shuffled";
}

TEST(CardsMatchE2E, MismatchTurnsBackWithVibrationAndSixPairsCompleteWithoutIt) {
  const std::vector<std::string> cards = deal();
  const auto pairs = test::cardPairs(cards);
  // A mismatch: card 0 and the first card with another picture.
  const int a = 0;
  int b = 1;
  while (cards[static_cast<size_t>(b)] == cards[a]) ++b;
  int third = 1;
  while (third == a || third == b) ++third;

  test::TempDir dir;
  Script s;
  s.add(test::waitFrames(2));
  s.add(tapCard(a));  // before OK the cards have no colliders
  const int beforeOk = s.add(cover(a));
  s.add(test::click("OkBtn"));
  s.add(test::click("settingPanelOpen"));
  s.add(test::tapAt(0.0f, 0.0f));  // the middle card, behind the open popup
  const int underPopup = s.add(cover(4));
  s.add(test::click("settingPanelClose"));
  s.add(tapCard(a));
  s.add(tapCard(b));
  s.add(tapCard(third));  // during the compare: ignored
  const int thirdCover = s.add(cover(third));
  const int opened = s.add(cover(b));
  s.add(test::wait(0.4f));
  const int closedA = s.add(cover(a));
  const int closedB = s.add(cover(b));
  int lastTap = 0;
  int pairNo = 0;
  for (const auto& [picture, cardsOf] : pairs) {
    s.add(tapCard(cardsOf[0]));
    if (pairNo == 0) s.add(tapCard(cardsOf[0]));  // the same card again does nothing
    lastTap = s.add(tapCard(cardsOf[1]));
    if (++pairNo < 6) s.add(test::wait(0.45f));
  }
  s.add(test::wait(0.5f));
  s.add(test::screenshot((dir.path() / "final.png").string()));
  const int popup = s.add(test::query("FinalPopup"));
  s.add(test::click("NextBtnPress"));
  const int target = s.add(test::global("SceneName"));
  const int loading = s.add(test::waitForScene("LoadingScene", 1.0f));
  GameRun run(s.text(), dir.path(), kStart);
  ASSERT_EQ(run.status(), 0) << run.dump();

  EXPECT_EQ(run.reply(beforeOk).value("clip", ""), "");
  EXPECT_EQ(run.reply(underPopup).value("clip", ""), "") << "taps wait while the settings popup is open";
  EXPECT_EQ(run.reply(thirdCover).value("clip", ""), "") << "a third tap during the compare is ignored";
  EXPECT_EQ(run.reply(opened)["clip"], "CardAnim");
  EXPECT_EQ(run.reply(closedA)["clip"], "CardAnimIdel");
  EXPECT_EQ(run.reply(closedB)["clip"], "CardAnimIdel");
  EXPECT_EQ(run.services("device", "vibrate"), 1) << "only the mismatch vibrates";
  EXPECT_EQ(run.loggedExactly("Game Complete"), 1);
  // A tap is answered two frames after its press; completion comes 0.2 s + 0.1 s after the press.
  EXPECT_EQ(run.frameOfLog("Game Complete") - (run.frameOfReply(lastTap) - 2), 18);
  EXPECT_TRUE(run.reply(popup)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(run.services("rating", "logEvent"), 1);
  EXPECT_EQ(run.reply(target), "CupDecorationScene");
  EXPECT_EQ(run.reply(loading), true);
}

TEST(CardsMatchE2E, OnAMismatchTheSecondFaceStaysInSightHalfASecondBeforeBothTurnBack) {
  const int a = 0, b = mismatchOf(deal(), a);
  test::TempDir dir;
  Script s;
  const int second = openTwo(s, a, b);
  // One sample of both covers a frame, from the frame after the second press.
  std::vector<std::pair<int, int>> samples;
  for (int f = 0; f < 70; ++f) {
    if (f == 24) s.add(test::screenshot((dir.path() / "mismatch.png").string()));
    samples.emplace_back(s.add(cover(a)), s.add(cover(b)));
    s.add(test::waitFrames(1));
  }
  const int after = s.add(test::wait(0.3f));
  GameRun run(s.text(), dir.path(), kStart);
  ASSERT_EQ(run.status(), 0) << run.dump();
  const long pressed = run.frameOfReply(second) - 2;
  // The comparison keeps its rhythm: the verdict 0.2 s after the tap.
  EXPECT_EQ(run.frameOfService("device", "vibrate") - pressed, 12);
  int open = 0, longestOpen = 0;
  for (const auto& [ca, cb] : samples) {
    const double xa = run.reply(ca)["scale"][0].get<double>(), xb = run.reply(cb)["scale"][0].get<double>();
    if (longestOpen > 0) {
      EXPECT_EQ(xa, xb) << "once the second is open the two covers move together";
    }
    open = xb == 0.0 ? open + 1 : 0;
    longestOpen = std::max(longestOpen, open);
  }
  EXPECT_GE(longestOpen, 30) << "the second face must be fully in sight for half a second";
  const json last = run.reply(samples.back().second);
  EXPECT_EQ(last["scale"][0], 1.0) << "both cards are covered again";
  EXPECT_EQ(last["clip"], "CardAnimIdel");
  EXPECT_EQ(run.reply(after), true);
}

TEST(CardsMatchE2E, ACardWhoseCoverIsTurningBackIgnoresTapsUntilItHasClosed) {
  const std::vector<std::string> cards = deal();
  auto picture = [&](int i) { return cards[static_cast<size_t>(i)]; };
  const int a = 0;
  int b = 1;
  while (picture(b) == picture(a)) ++b;
  // Another pair, apart from the mismatched two.
  int c = 1;
  while (picture(c) == picture(a) || picture(c) == picture(b)) ++c;
  int d = c + 1;
  while (picture(d) != picture(c)) ++d;

  test::TempDir dir;
  Script s;
  const int second = openTwo(s, a, b);
  s.add(test::waitFrames(18));
  // Input is back, but both faces are still in sight while their covers turn back.
  const int tapA = s.add(tapCard(a));  // would be a first card
  const int coverA = s.add(cover(a));
  const int tapC = s.add(tapCard(c));  // any other card opens as usual
  const int coverC = s.add(cover(c));
  const int tapB = s.add(tapCard(b));  // would be a second card
  const int tapD = s.add(tapCard(d));  // so this one is the second, and the pair matches
  std::vector<std::pair<int, int>> samples;
  for (int f = 0; f < 40; ++f) {
    samples.emplace_back(s.add(cover(a)), s.add(cover(b)));
    s.add(test::waitFrames(1));
  }
  const int again = s.add(tapCard(a));  // closed now: it opens
  const int reopened = s.add(cover(a));
  const int pairC = s.add(cover(c)), pairD = s.add(cover(d));
  GameRun run(s.text(), dir.path(), kStart);
  ASSERT_EQ(run.status(), 0) << run.dump();

  // A tap is answered two frames after its press; the covers close 0.2 s + 0.75 s after the second press.
  const long pressed = run.frameOfReply(second) - 2;
  auto pressOf = [&](int line) { return run.frameOfReply(line) - 2; };
  for (int line : {tapA, tapC, tapB, tapD}) {
    ASSERT_GT(pressOf(line) - pressed, 18) << "after the input is released";
    ASSERT_LT(pressOf(line) - pressed, 57) << "before the covers have closed";
  }
  ASSERT_GT(pressOf(again) - pressed, 57);
  const std::vector<long> pops = run.framesOfSound("NormalBtnSound");
  auto soundedAt = [&](int line) {
    return std::count_if(pops.begin(), pops.end(), [&](long f) { return f >= pressOf(line) && f < run.frameOfReply(line); });
  };

  EXPECT_EQ(run.reply(coverA)["clip"], "CardAnimIdel") << "the cover is not opened again";
  EXPECT_EQ(run.reply(coverA)["scale"][0], 0.0) << "the face is still in sight";
  EXPECT_EQ(soundedAt(tapA), 0);
  EXPECT_EQ(soundedAt(tapB), 0);
  EXPECT_EQ(run.reply(coverC)["clip"], "CardAnim");
  EXPECT_EQ(soundedAt(tapC), 1);
  EXPECT_EQ(soundedAt(tapD), 1);
  double lastA = 0.0, lastB = 0.0;
  for (const auto& [ca, cb] : samples) {
    const json ja = run.reply(ca), jb = run.reply(cb);
    EXPECT_EQ(ja["clip"], "CardAnimIdel");
    EXPECT_EQ(jb["clip"], "CardAnimIdel");
    const double xa = ja["scale"][0].get<double>(), xb = jb["scale"][0].get<double>();
    EXPECT_GE(xa, lastA) << "the cover keeps closing";
    EXPECT_GE(xb, lastB) << "the cover keeps closing";
    lastA = xa;
    lastB = xb;
  }
  EXPECT_EQ(lastA, 1.0);
  EXPECT_EQ(lastB, 1.0);
  // Neither ignored tap became a pick: c and d were the pair compared, and they matched.
  EXPECT_EQ(run.services("device", "vibrate"), 1);
  EXPECT_EQ(run.framesOfSound("CardCorrectMatch").size(), 1u);
  EXPECT_EQ(run.reply(pairC)["clip"], "CardAnim");
  EXPECT_EQ(run.reply(pairD)["clip"], "CardAnim");
  EXPECT_EQ(run.reply(reopened)["clip"], "CardAnim");
  EXPECT_EQ(soundedAt(again), 1);
}

// A finger meets a card anywhere on it, not only on its middle line: a card turned back after a miss
// takes a tap off its centre as a card never turned does, on a phone's and on a tall phone's screen.
TEST(CardsMatchE2E, ACardTurnedBackTakesATapAnywhereOnIt) {
  const std::vector<std::string> cards = deal();
  const int a = 0, b = mismatchOf(cards, a);
  for (const std::string size : {"540x960", "720x1600"}) {
    SCOPED_TRACE(size);
    std::vector<std::string> args = kStart;
    args.insert(args.end(), {"--size", size});
    json where;
    {
      test::TempDir dir;
      Script s;
      const int q = s.add(R"({"cmd":"query","object":"Cards/)" + std::to_string(b) + R"("})");
      GameRun run(s.text(), dir.path(), args);
      where = run.reply(q)["position"];
    }
    test::TempDir dir;
    Script s;
    openTwo(s, a, b);
    s.add(test::wait(1.5f));  // both closed again
    const float x = where[0].get<float>() + 0.45f, y = where[1].get<float>() - 0.4f;
    const int tap = s.add(R"({"cmd":"tap","world":[)" + std::to_string(x) + "," + std::to_string(y) + "]}");
    const int opened = s.add(cover(b));
    GameRun run(s.text(), dir.path(), args);
    ASSERT_EQ(run.status(), 0) << run.dump();
    EXPECT_EQ(run.reply(tap), true);
    EXPECT_EQ(run.reply(opened)["clip"], "CardAnim") << "the turned-back card opens again";
  }
}

// A person matched five pairs and turned one card of the last: the built-in player finishes from there.
TEST(CardsMatchE2E, TheAutoplayPlayerFinishesFromTheLastPairHalfTurned) {
  const auto pairs = test::cardPairs(deal());
  ASSERT_EQ(pairs.size(), 6u);
  test::TempDir dir;
  Script s;
  s.add(test::waitFrames(2));
  s.add(test::click("OkBtn"));
  int matched = 0;
  for (const auto& [face, cards] : pairs) {
    if (++matched == 6) {
      s.add(tapCard(cards[0]));
      break;
    }
    s.add(tapCard(cards[0]));
    s.add(test::wait(0.3f));
    s.add(tapCard(cards[1]));
    s.add(test::wait(1.5f));
  }
  s.add(test::wait(1.0f));
  const int played = s.add(R"({"cmd":"autoplay","scene":true,"timeout":30})");
  const int now = s.add(test::scene());
  GameRun run(s.text(), dir.path(), kStart);
  EXPECT_EQ(run.reply(played), true) << run.error(played);
  EXPECT_EQ(run.reply(now), "CupDecorationScene");
}

}  // namespace

// A card turns over: its cover narrows to nothing before its face widens, and turning back the face
// narrows to nothing before the cover widens; cover and face are never both in sight across.
TEST(CardsMatchE2E, ACardTurnsOverAndBackCoverAndFaceNeverWideAtOnce) {
  const int a = 0, b = mismatchOf(deal(), a);
  test::TempDir dir;
  Script s;
  openTwo(s, a, b);
  std::vector<std::pair<int, int>> samples;  // cover, face of the second card, a frame apart
  for (int f = 0; f < 60; ++f) {
    samples.emplace_back(s.add(cover(b)), s.add(R"({"cmd":"query","object":"Cards/)" + std::to_string(b) + R"("})"));
    s.add(test::waitFrames(1));
  }
  GameRun run(s.text(), dir.path(), kStart);
  ASSERT_EQ(run.status(), 0) << run.dump();
  bool coverNarrowing = false, faceWidening = false, faceNarrowing = false, coverWidening = false, faceOpen = false;
  for (const auto& [c, f] : samples) {
    const float cx = run.reply(c)["scale"][0].get<float>(), fx = run.reply(f)["scale"][0].get<float>();
    if (cx < 1.0f) {
      EXPECT_TRUE(cx <= 0.0f || fx <= 0.0f) << "cover " << cx << " and face " << fx << ", line " << c;
    }
    const bool mid = cx > 0.05f && cx < 0.95f;
    const bool faceMid = fx > 0.05f && fx < 0.95f;
    if (!faceOpen) {
      coverNarrowing |= mid;
      faceWidening |= faceMid;
    } else {
      faceNarrowing |= faceMid;
      coverWidening |= mid;
    }
    faceOpen |= fx >= 1.0f && cx <= 0.0f;
  }
  EXPECT_TRUE(coverNarrowing && faceWidening && faceOpen && faceNarrowing && coverWidening)
      << coverNarrowing << faceWidening << faceOpen << faceNarrowing << coverWidening;
  EXPECT_FLOAT_EQ(run.reply(samples.back().first)["scale"][0].get<float>(), 1.0f) << "closed at the end";
}
