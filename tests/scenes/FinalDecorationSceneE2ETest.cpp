// The final decoration played through the real game: a second item replacing
// the first while the category's buttons wait for the cup's release event, the
// bites with Refill and Replay from the third on, both refills frame by frame
// (order and duration), Replay leading to the next dessert, and the cup, cream
// and roll chosen earlier making the dessert, and bites that take the dessert's own pixels away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/PixelTextureLoader.h"
#include "platform/render/PngCodec.h"
#include "platform/res/Assets.h"
#include "support/DessertSteps.h"
#include "support/FileBytes.h"
#include "support/GameRun.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::click;
using test::query;
using test::Script;
using test::wait;

// The marks run from 0 to 8 and bites show them in rising order: the first bite shows mark 0, the
// ninth mark 8.
std::string mark(int i) { return "BiteObjects" + std::to_string(i); }

// The final scene of an installation whose privacy notice is accepted, for fruit `fruit`.
Script finalScene(int fruit) {
  Script s;
  s.add(test::setPref("Privacy", 1));
  s.add(test::setGlobal("SelectFlavourNumber", fruit));
  s.add(test::load("FinalDecorationScene"));
  s.add(wait(0.5f));
  return s;
}

// Takes the number that Script::add returned for a query; it can be called only when the run is
// over.
bool shown(const GameRun& run, int line) { return run.reply(line)["activeInHierarchy"].get<bool>(); }

TEST(FinalDecorationE2E, ASecondItemReplacesTheFirstAndTheButtonsWaitForTheReleaseEvent) {
  test::TempDir dir;
  Script s = finalScene(3);
  // Keeps each query's number under the object's name, so that one loop can check the state before
  // the first press.
  std::map<std::string, int> atStart;
  for (const char* o : {"RefillBtn", "BiteButton", "FinalDoneButton", "DoneBtn", "ReplayBtn", "sideBarPanal"})
    atStart[o] = s.add(query(o));
  s.add(click("DecorationButton", 1));
  const int entered = s.add(query("AllFruitsButtons5"));
  const int doneShown = s.add(query("DoneBtn"));
  s.add(click("FruitsBtn", 2));
  const int pressed = s.add(query("AllFruitsButtons2"));
  const int other = s.add(query("AllFruitsButtons4"));
  const int falling = s.add(query("FruitDefault"));
  const int cup = s.add(query("CupAnimation"));
  // The reply is kept because this press must fail: the button is switched off, and the driver
  // answers with an error.
  const int refused = s.add(click("FruitsBtn", 4));  // every button of the category is off until the release
  // Falls between the landing and the release event: the fruit already lies on the dessert, and
  // the category's buttons are still off. The next 0.5 s pass the release, so one item takes 1.1 s
  // in all.
  s.add(wait(0.6f));
  const int landed = s.add(query("Fruit"));
  const int stillOff = s.add(query("AllFruitsButtons4"));
  s.add(wait(0.5f));
  const int released = s.add(query("AllFruitsButtons4"));
  s.add(click("FruitsBtn", 4));
  const int secondFalling = s.add(query("FruitDefault"));
  // Asked right after the second press. The first item becomes interactable again at once, but its
  // button stays off with the rest until the second release.
  const int firstAgain = s.add(query("AllFruitsButtons2"));
  s.add(wait(0.6f));
  const int secondLanded = s.add(query("Fruit"));
  s.add(wait(0.5f));
  const int firstPressable = s.add(query("AllFruitsButtons2"));
  s.add(click("DoneBtnPress"));
  const int closed = s.add(query("SubSelectionPanal1"));
  const int finalDone = s.add(query("FinalDoneButton"));
  // Opens the category again to show that the choice is remembered: item 4, chosen last, rests and
  // refuses presses, and item 2 is free.
  s.add(click("DecorationButton", 1));
  const int reopenedChosen = s.add(query("AllFruitsButtons4"));
  const int reopenedOther = s.add(query("AllFruitsButtons2"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();

  // One comparison covers both outcomes: the side bar must be shown and the other five objects
  // hidden.
  for (const auto& [name, line] : atStart) EXPECT_EQ(shown(run, line), name == "sideBarPanal") << name;
  EXPECT_EQ(run.reply(entered)["clip"], "FinalSubAnim");
  EXPECT_TRUE(shown(run, doneShown));
  // Two flags are at work. The chosen item loses interactable and keeps it off while it is the
  // choice; buttonEnabled goes off for the pressed item and the others alike and returns at the
  // release. Checking one flag alone would miss a button that is blocked for the wrong reason.
  EXPECT_EQ(run.reply(pressed)["interactable"], false);
  EXPECT_EQ(run.reply(pressed)["buttonEnabled"], false);
  EXPECT_EQ(run.reply(pressed)["clip"], "FinalSubIdelAnim");
  EXPECT_EQ(run.reply(other)["interactable"], true);
  EXPECT_EQ(run.reply(other)["buttonEnabled"], false);
  EXPECT_EQ(run.reply(other)["clip"], "FinalSubAnim");
  EXPECT_EQ(run.reply(falling)["sprite"], "FinalDecorationScene/BowlItems/FruitsOnBowl/2");
  EXPECT_EQ(run.reply(cup)["clip"], "CupFruitAnim");
  EXPECT_NE(run.error(refused), "");
  EXPECT_EQ(run.reply(landed)["sprite"], "FinalDecorationScene/BowlItems/FruitsOnBowl/2");
  EXPECT_EQ(run.reply(landed)["color"][3], 1.0);
  EXPECT_EQ(run.reply(stillOff)["buttonEnabled"], false);
  EXPECT_EQ(run.reply(released)["buttonEnabled"], true);
  EXPECT_EQ(run.reply(secondFalling)["sprite"], "FinalDecorationScene/BowlItems/FruitsOnBowl/4");
  EXPECT_EQ(run.reply(firstAgain)["interactable"], true);
  EXPECT_EQ(run.reply(firstAgain)["buttonEnabled"], false);
  EXPECT_EQ(run.reply(secondLanded)["sprite"], "FinalDecorationScene/BowlItems/FruitsOnBowl/4");
  EXPECT_EQ(run.reply(firstPressable)["buttonEnabled"], true);
  EXPECT_EQ(run.framesOfSound("ShakeSound").size(), 2u) << "one shake a landing";
  EXPECT_FALSE(shown(run, closed));
  EXPECT_TRUE(shown(run, finalDone));
  EXPECT_EQ(run.reply(reopenedChosen)["clip"], "FinalSubIdelAnim");
  EXPECT_EQ(run.reply(reopenedChosen)["interactable"], false);
  EXPECT_EQ(run.reply(reopenedOther)["clip"], "FinalSubAnim");
  EXPECT_EQ(run.services("ads", "showBanner"), 1);
  EXPECT_EQ(run.services("rating", "logEvent"), 1);
}

// An item of another category picked while the first one is still falling (Done, the category,
// an item: three quick taps) cuts the cup's clip short: the first item is left as its clip would
// have left it, the falling copy gone and the landed one unsquashed, not frozen mid-way.
TEST(FinalDecorationE2E, AToppingInterruptedByAnotherIsLeftAtRest) {
  const std::vector<std::string> watched = {"CandyDefault", "Candy", "CupAnimation"};
  // How the clip leaves them when nothing interrupts it, then after an interruption at each moment.
  const float interruptions[] = {0.2f, 0.6f, 0.8f};  // falling, at the landing's squash, near its end
  test::TempDir dir;
  Script s = finalScene(3);
  s.add(click("DecorationButton", 0));
  s.add(click("CandiesBtn", 1));
  s.add(wait(1.5f));
  std::vector<int> rest;
  for (const auto& o : watched) rest.push_back(s.add(query(o)));
  std::vector<std::vector<int>> after;
  for (float at : interruptions) {
    s.add(test::load("FinalDecorationScene"));
    s.add(wait(0.5f));
    s.add(click("DecorationButton", 0));
    s.add(click("CandiesBtn", 1));
    s.add(wait(at));
    s.add(click("DoneBtnPress"));
    s.add(click("DecorationButton", 1));
    s.add(click("FruitsBtn", 2));
    s.add(wait(1.5f));
    after.emplace_back();
    for (const auto& o : watched) after.back().push_back(s.add(query(o)));
  }
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(rest[0])["color"][3], 0.0) << "the falling copy ends hidden";
  for (size_t k = 0; k < std::size(interruptions); ++k)
    for (size_t i = 0; i < watched.size(); ++i) {
      SCOPED_TRACE(watched[i] + " interrupted after " + std::to_string(interruptions[k]) + " s");
      const json want = run.reply(rest[i]), got = run.reply(after[k][i]);
      for (const char* field : {"localPosition", "localRotation", "scale", "color"})
        EXPECT_EQ(got.value(field, json()), want.value(field, json())) << field;
    }
}

// Queries every frame of a refill: the marks and the hint, to see the order and the length.
struct Refill {
  int clickLine = 0;
  std::vector<int> lines;  // per frame: one line per watched mark, then the hint
  std::vector<int> marks;
};
Refill refill(Script& s, std::vector<int> marks, int frames) {
  Refill r;
  r.marks = std::move(marks);
  r.clickLine = s.add(click("RefillBtnPress"));
  for (int f = 0; f < frames; ++f) {
    s.add(test::waitFrames(1));
    for (int m : r.marks) r.lines.push_back(s.add(query(mark(m))));
    r.lines.push_back(s.add(query("tapToEat")));
  }
  return r;
}
struct RefillSeen {
  std::map<int, int> hidden;  // mark -> frames after the click when it was first seen hidden
  int end = -1;               // frames after the click when the hint plays its invitation again
};
RefillSeen seen(const GameRun& run, const Refill& r) {
  RefillSeen out;
  const size_t per = r.marks.size() + 1;
  for (size_t f = 0; f * per < r.lines.size(); ++f) {
    for (size_t k = 0; k < r.marks.size(); ++k)
      if (!out.hidden.count(r.marks[k]) && !shown(run, r.lines[f * per + k])) out.hidden[r.marks[k]] = int(f) + 1;
    if (out.end < 0 && run.reply(r.lines[f * per + r.marks.size()])["clip"] == "TaptoEatAnim") out.end = int(f) + 1;
  }
  return out;
}

TEST(FinalDecorationE2E, BitesRefillsAndReplayLeadingToTheNextDessert) {
  test::TempDir dir;
  Script s = finalScene(0);
  s.add(click("DecorationButton", 3));
  s.add(click("MacaroonsBtn", 1));
  s.add(wait(1.1f));
  s.add(click("DoneBtnPress"));
  s.add(click("FinalDoneButtonPress"));
  const int panel = s.add(query("UiPanel"));
  const int hint = s.add(query("tapToEat"));
  const int biteHidden = s.add(query("BiteButton"));
  s.add(wait(0.5f));
  const int biteShown = s.add(query("BiteButton"));
  const int firstBite = s.add(click("BiteEatBtn"));
  s.add(click("BiteEatBtn"));
  const int twoBitesRefill = s.add(query("RefillBtn"));
  const int twoBitesReplay = s.add(query("ReplayBtn"));
  const int secondMark = s.add(query(mark(1)));
  const int thirdNotYet = s.add(query(mark(2)));
  const int thirdBite = s.add(click("BiteEatBtn"));
  const int threeRefill = s.add(query("RefillBtn"));
  const int threeReplay = s.add(query("ReplayBtn"));
  const int threeHint = s.add(query("tapToEat"));
  const Refill afterThree = refill(s, {0, 1, 2, 3}, 30);
  const int replayStays = s.add(query("ReplayBtn"));
  const int refillGone = s.add(query("RefillBtn"));
  s.add(wait(0.5f));
  const int biteBack = s.add(query("BiteButton"));
  std::vector<int> nine;
  for (int i = 0; i < 9; ++i) {
    s.add(click("BiteEatBtn"));
    nine.push_back(s.add(query("RefillBtn")));
  }
  const int allMarks = s.add(query(mark(8)));
  const int tenth = s.add(click("BiteEatBtn"));
  const Refill afterNine = refill(s, {8, 7, 4, 1, 0}, 62);
  s.add(wait(0.5f));
  for (int i = 0; i < 3; ++i) s.add(click("BiteEatBtn"));
  const int refillAgain = s.add(query("RefillBtn"));
  s.add(click("ReplayBtnPress"));
  const int locked = s.add(query("RefillBtn"));
  const int loading = s.add(test::waitForScene("LoadingScene", 2.0f));
  const int target = s.add(test::global("SceneName"));
  const int selection = s.add(test::waitForScene("FruitsSelectionScene", 6.0f));
  s.add(click("FruitsBtnPress", 1));
  s.add(test::waitForScene("LoadingScene", 2.0f));
  const int nextDessert = s.add(test::global("SceneName"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();

  EXPECT_FALSE(shown(run, panel));
  EXPECT_EQ(run.reply(hint)["clip"], "TaptoEatAnim");
  EXPECT_FALSE(shown(run, biteHidden)) << "the hint's event shows the bite button";
  EXPECT_TRUE(shown(run, biteShown));
  EXPECT_FALSE(shown(run, twoBitesRefill));
  EXPECT_FALSE(shown(run, twoBitesReplay));
  EXPECT_TRUE(shown(run, secondMark));
  EXPECT_EQ(run.reply(secondMark)["clip"], "BiteAnimation");
  EXPECT_FALSE(shown(run, thirdNotYet));
  EXPECT_TRUE(shown(run, threeRefill));
  EXPECT_TRUE(shown(run, threeReplay));
  EXPECT_EQ(run.reply(threeHint)["clip"], "TaptoEatBackAnim");
  const std::vector<long> crunches = run.framesOfSound("EatingSound");
  const auto at = [&](int line) { return std::count(crunches.begin(), crunches.end(), run.frameOfReply(line)); };
  EXPECT_EQ(at(firstBite), 1);
  EXPECT_EQ(at(thirdBite), 2) << "the third bite's crunch doubles";
  EXPECT_EQ(at(tenth), 0) << "no mark left, no bite";
  // Three bites, nine, none at the tenth press, then three again after the second refill.
  EXPECT_EQ(crunches.size(), 4u + 10u + 0u + 4u);

  // From index 3 (never shown) down to 0, 0.1 s a mark.
  const RefillSeen three = seen(run, afterThree);
  EXPECT_LT(three.hidden.at(2), three.hidden.at(1));
  EXPECT_EQ(three.hidden.at(1) - three.hidden.at(2), 6);
  EXPECT_EQ(three.hidden.at(0) - three.hidden.at(1), 6);
  EXPECT_EQ(three.end, three.hidden.at(0));
  // The zero wait ends in the press's own timer pass, so the 0.4 s count from the press frame.
  EXPECT_EQ(three.end, 24) << "four marks of 0.1 s";
  EXPECT_TRUE(shown(run, replayStays));
  EXPECT_FALSE(shown(run, refillGone));
  EXPECT_TRUE(shown(run, biteBack));

  for (int i = 0; i < 9; ++i) EXPECT_EQ(shown(run, nine[i]), i >= 2) << "bite " << i + 1;
  EXPECT_TRUE(shown(run, allMarks));
  EXPECT_EQ(run.error(tenth), "");
  EXPECT_EQ(run.loggedExactly("Next Button"), 2) << "at the ninth bite and at the press after it";

  // From index 8 down to 0.
  const RefillSeen all = seen(run, afterNine);
  EXPECT_LT(all.hidden.at(8), all.hidden.at(7));
  EXPECT_LT(all.hidden.at(7), all.hidden.at(4));
  EXPECT_LT(all.hidden.at(4), all.hidden.at(1));
  EXPECT_EQ(all.hidden.at(0) - all.hidden.at(8), 8 * 6);
  EXPECT_EQ(all.end, 54) << "nine marks of 0.1 s";
  EXPECT_TRUE(shown(run, refillAgain)) << "the count starts again at 0 after a refill";

  EXPECT_EQ(run.reply(locked)["interactable"], false);
  EXPECT_EQ(run.error(loading), "");
  EXPECT_EQ(run.reply(target), "FruitsSelectionScene");
  EXPECT_EQ(run.error(selection), "");
  EXPECT_EQ(run.reply(nextDessert), "MixingScene");
  EXPECT_EQ(run.services("device", "vibrate"), 1) << "the celebration of the finished decoration";
}

TEST(FinalDecorationE2E, TheCupTheCreamAndTheRollChosenEarlierMakeTheDessert) {
  // Visits one after another in one run; a number not set is left as the visit before left it.
  struct Visit {
    const char* what;
    std::optional<int> cup, cream, fruit;  // set through the driver before the visit
    int shownCup, shownCream, shownRoll;
  };
  const Visit visits[] = {
      {"never chosen", {}, {}, {}, 0, 0, 0},
      {"chosen", 2, 4, 5, 2, 4, 5},
      {"left by an earlier dessert", {}, {}, {}, 2, 4, 5},
      {"without pictures", 3, 17, -1, 0, 0, 0},
      {"a negative cup", -2, 1, 1, 0, 1, 1},
  };
  test::TempDir dir;
  Script s;
  std::vector<int> sets;
  struct Seen {
    int cup, cream, roll;
  };
  std::vector<Seen> seen;
  for (const Visit& v : visits) {
    const std::pair<const char*, std::optional<int>> globals[] = {
        {"CupNumber", v.cup}, {"CupCreamColor", v.cream}, {"SelectFlavourNumber", v.fruit}};
    for (const auto& [name, value] : globals)
      if (value)
        sets.push_back(s.add(R"({"cmd":"global","name":")" + std::string(name) + R"(","int":)" + std::to_string(*value) + "}"));
    sets.push_back(s.add(test::load("FinalDecorationScene")));
    s.add(wait(0.2f));
    seen.push_back({s.add(query("MainCup")), s.add(query("Cream")), s.add(query("Roll"))});
  }
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (int line : sets) ASSERT_EQ(run.error(line), "") << "CupNumber and CupCreamColor are the cup decoration's globals";

  for (size_t i = 0; i < std::size(visits); ++i) {
    const Visit& v = visits[i];
    SCOPED_TRACE(v.what);
    EXPECT_EQ(run.reply(seen[i].cup)["sprite"], "CupDecorationScene/MainCup/Cup" + std::to_string(v.shownCup));
    EXPECT_EQ(run.reply(seen[i].cream)["sprite"], "CupDecorationScene/WhippingCream/Cream" + std::to_string(v.shownCream));
    EXPECT_EQ(run.reply(seen[i].roll)["sprite"], "CupDecorationScene/CupRolls/Roll" + std::to_string(v.shownRoll));
  }
  for (const char* missing : {"MainCup/Cup3", "MainCup/Cup-2", "WhippingCream/Cream17", "CupRolls/Roll-1"})
    EXPECT_EQ(run.logged(std::string("no picture \"CupDecorationScene/") + missing + "\"", "error"), 1) << missing;
  EXPECT_EQ(run.logged("", "error"), 4) << run.dump();
}

TEST(FinalDecorationE2E, TheCupAndTheLastOfTwoCreamsChosenInTheCupDecorationArriveOnTheCup) {
  test::TempDir dir;
  Script s;
  s.add(test::setPref("Privacy", 1));
  s.add(test::setGlobal("SelectFlavourNumber", 1));
  s.add(test::load("CupDecorationScene"));
  s.add(wait(0.2f));
  test::chooseCup(s, 1);
  for (int cream : {2, 5}) test::squirtCream(s, cream);
  s.add(click("DoneTaskBtn"));
  s.add(click("NextBtnPress"));
  const int arrived = s.add(test::waitForScene("FinalDecorationScene", 7.0f));
  s.add(wait(0.2f));
  const int cup = s.add(query("MainCup"));
  const int cream = s.add(query("Cream"));
  const int roll = s.add(query("Roll"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  ASSERT_EQ(run.error(arrived), "") << run.dump();
  EXPECT_EQ(run.reply(cup)["sprite"], "CupDecorationScene/MainCup/Cup1");
  EXPECT_EQ(run.reply(cream)["sprite"], "CupDecorationScene/WhippingCream/Cream5");
  EXPECT_EQ(run.reply(roll)["sprite"], "CupDecorationScene/CupRolls/Roll1");
  EXPECT_EQ(run.logged("", "error"), 0) << run.dump();
}

// After the ninth bite nothing of the cream or the toppings is left above the rolls: every pixel
// between the roll tops and the bunting, across the dessert, is the light behind it. Checked with
// every topping on (the wafer stick is the tallest) and with the cream alone, at two screen sizes.
TEST(FinalDecorationE2E, NineBitesLeaveNothingAboveTheRolls) {
  struct Case {
    const char* what;
    const char* size;
    bool toppings;
  };
  const Case cases[] = {{"every topping, 540x960", "540x960", true},
                        {"every topping, 1080x1920", "1080x1920", true},
                        {"cream only, 540x960", "540x960", false}};
  const char* const handlers[] = {"CandiesBtn", "FruitsBtn", "JelliesBtn", "MacaroonsBtn", "SprinklesBtn", "WafferSticksBtn"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    Script s = finalScene(0);
    for (int category = 0; category < 6 && c.toppings; ++category) {
      s.add(click("DecorationButton", category));
      s.add(click(handlers[category], 5));
      s.add(wait(1.1f));
      s.add(click("DoneBtnPress"));
    }
    if (!c.toppings) {
      s.add(click("DecorationButton", 0));
      s.add(click("DoneBtnPress"));
    }
    s.add(click("FinalDoneButtonPress"));
    s.add(wait(0.5f));
    for (int i = 0; i < 9; ++i) {
      s.add(click("BiteEatBtn"));
      s.add(wait(0.3f));
    }
    s.add(test::screenshot((dir.path() / "eaten.png").string()));
    GameRun run(s.text(), dir.path() / "data", {"--size", c.size});
    ASSERT_EQ(run.status(), 0) << run.dump();

    eng::Assets::setRoot(dir.path().string());
    const auto shot = eng::loadPixelTexture("eaten.png");
    ASSERT_TRUE(shot);
    // The camera shows 10.24 units across the screen, centred on the origin.
    const int w = shot->width(), h = shot->height();
    const float ppu = static_cast<float>(w) / 10.24f;
    const auto px = [&](float wx) { return static_cast<int>(static_cast<float>(w) * 0.5f + wx * ppu); };
    const auto py = [&](float wy) { return static_cast<int>(static_cast<float>(h) * 0.5f - wy * ppu); };
    int left = 0, firstX = -1, firstY = -1;
    for (int y = py(5.75f); y < py(2.2f); ++y)
      for (int x = px(-3.4f); x < px(2.8f); ++x) {
        const std::uint8_t* p = &shot->pixels()[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        if (p[0] > 235 && p[1] > 225 && p[2] > 170) continue;
        if (left++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(left, 0) << "pixels of the dessert left in the air, the first at (" << firstX << ", " << firstY << ")";
  }
}

// Nine bites take the dessert's own pixels away. In each picture, screen and photo, against the
// same picture before the bites (`whole`) and with the dessert turned off (`backdrop`): where the
// dessert was not, nothing is drawn over the backdrop (no teeth or chunk past its outline), and
// where the bites took it, the backdrop itself shows, not a colour painted over it. The screen is
// checked drawn whole, drawn in part and after the render device is lost.
struct Pictures {
  eng::Image whole, eaten, backdrop;
};

bool same(const eng::Image& a, const eng::Image& b, std::size_t k) {
  for (std::size_t c = 0; c < 3; ++c)
    if (std::abs(int{a.rgba[k + c]} - int{b.rgba[k + c]}) > 3) return false;
  return true;
}

void expectBitesShowTheBackdrop(const Pictures& p, int x0, int y0, int x1, int y1) {
  ASSERT_FALSE(p.whole.empty() || p.eaten.empty() || p.backdrop.empty());
  ASSERT_EQ(p.whole.width, p.eaten.width);
  ASSERT_EQ(p.whole.width, p.backdrop.width);
  int rims = 0, dessert = 0, shown = 0, rimX = -1, rimY = -1;
  for (int y = std::max(0, y0); y < std::min(y1, p.whole.height); ++y)
    for (int x = std::max(0, x0); x < std::min(x1, p.whole.width); ++x) {
      const std::size_t k = (static_cast<std::size_t>(y) * p.whole.width + x) * 4;
      if (same(p.whole, p.backdrop, k)) {
        if (!same(p.eaten, p.backdrop, k) && rims++ == 0) rimX = x, rimY = y;
      } else {
        ++dessert;
        shown += same(p.eaten, p.backdrop, k);
      }
    }
  EXPECT_EQ(rims, 0) << "bites drawn past the dessert, the first at (" << rimX << ", " << rimY << ")";
  ASSERT_GT(dessert, 0);
  EXPECT_GT(shown, dessert / 4) << "of " << dessert << " pixels of the dessert, " << shown << " show the backdrop";
}

eng::Image png(const std::filesystem::path& file) {
  eng::Image im;
  EXPECT_TRUE(eng::decodePng(test::readBytes(file), im)) << file;
  return im;
}

TEST(FinalDecorationE2E, BitesTakeTheDessertsOwnPixels) {
  const char* const handlers[] = {"CandiesBtn", "FruitsBtn", "JelliesBtn", "MacaroonsBtn", "SprinklesBtn", "WafferSticksBtn"};
  auto decorated = [&] {
    Script s = finalScene(0);
    for (int category = 0; category < 6; ++category) {
      s.add(click("DecorationButton", category));
      s.add(click(handlers[category], 5));
      s.add(wait(1.1f));
      s.add(click("DoneBtnPress"));
    }
    s.add(click("FinalDoneButtonPress"));
    s.add(wait(1.0f));
    return s;
  };
  auto bites = [](Script& s) {
    for (int i = 0; i < 9; ++i) {
      s.add(click("BiteEatBtn"));
      s.add(wait(0.3f));
    }
  };
  const std::string off = R"({"cmd":"activate","object":"CupAnimation","active":false})";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool reset;
  };
  const Case cases[] = {{"drawn whole", {}, false},
                        {"drawn in part", {"--draw-changes", "--draw-every-frame"}, false},
                        {"after a device reset", {}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    auto shot = [&](Script& s, const char* name) {
      s.add(test::screenshot((dir.path() / name).string()));
    };
    Script s = decorated();
    shot(s, "whole.png");
    bites(s);
    if (c.reset) s.add(R"({"cmd":"app","event":"renderReset"})");
    shot(s, "eaten.png");
    std::vector<int> marks;
    for (int i = 0; i < 9; ++i) marks.push_back(s.add(query(mark(i))));
    s.add(off);
    s.add(wait(0.1f));
    shot(s, "backdrop.png");
    std::vector<std::string> args = {"--size", "540x960"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    GameRun run(s.text(), dir.path() / "data", args);
    ASSERT_EQ(run.status(), 0) << run.dump();
    const Pictures p{png(dir.path() / "whole.png"), png(dir.path() / "eaten.png"), png(dir.path() / "backdrop.png")};
    for (int line : marks) {
      const json box = run.reply(line)["screenBox"];
      ASSERT_TRUE(box.is_array()) << run.dump();
      const int x = box[0].get<int>(), y = box[1].get<int>();
      expectBitesShowTheBackdrop(p, x, y, x + box[2].get<int>(), y + box[3].get<int>());
    }
    EXPECT_EQ(run.logged("", "error"), 0) << run.dump();
  }

  // The photo, bites and all: the same rules over the whole of it.
  test::TempDir dir;
  Script s = decorated();
  auto photo = [&] {
    s.add(click("TakePhoto"));
    s.add(wait(1.3f));
  };
  photo();
  bites(s);
  photo();
  s.add(off);
  photo();
  const int listed = s.add(R"({"cmd":"photos","wait":true})");
  GameRun run(s.text(), dir.path(), {"--size", "540x960"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  const json files = run.reply(listed)["files"];  // newest first
  ASSERT_EQ(files.size(), 3u) << run.dump();
  auto file = [&](int i) { return png(dir.path() / "photos" / files[static_cast<std::size_t>(i)].get<std::string>()); };
  const Pictures p{file(2), file(1), file(0)};
  expectBitesShowTheBackdrop(p, 0, 0, p.whole.width, p.whole.height);
  EXPECT_EQ(run.logged("", "error"), 0) << run.dump();
}

}  // namespace
