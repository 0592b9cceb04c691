// Every action a child takes answers with a sound, and the sound-effects switch covers each of them:
// with it off the same clip starts at volume 0.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using test::click;
using test::GameRun;
using test::query;
using test::Script;
using test::wait;

struct Case {
  const char* what;
  const char* clip;
  std::function<Script()> before;  // the way to the moment
  std::vector<std::string> action;  // what the child does; the clip starts during these lines
};

std::string strawberry(int i) {
  const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
  return R"({"cmd":"tap","object":"Strawberry)" + n + R"("})";
}

// An installation whose privacy notice is accepted, then `lines`.
std::function<Script()> accepted(std::vector<std::string> lines) {
  return [lines] {
    Script s;
    s.add(test::setPref("Privacy", 1));
    for (const std::string& line : lines) s.add(line);
    return s;
  };
}

std::vector<Case> cases() {
  std::vector<std::string> allStrawberries;
  for (int i = 1; i <= 19; ++i) allStrawberries.push_back(strawberry(i));
  allStrawberries.push_back(wait(3.0f));  // the basket catches three units' width of them: the others fall past
  return {
      {"milk lid", "MilkLidSound", accepted({test::load("MixingScene"), wait(1.8f)}),
       {test::tap("MilkBottleLid")}},
      {"rubbing the syrup", "SyrupRubSound",
       accepted({test::load("RollMakingScene"), wait(1.0f), click("SyrupBtn", 2)}),
       {test::press(-2.9f, 3.8f), test::move(-1.9f, 3.8f)}},
      {"closing a topping category", "PanelCloseSound",
       accepted({test::load("FinalDecorationScene"), wait(0.5f), click("DecorationButton", 1)}),
       {click("DoneBtnPress")}},
      {"refill", "RefillSound",
       [] {
         Script s = test::eatingPhase();
         for (int i = 0; i < 3; ++i) s.add(click("BiteEatBtn"));
         return s;
       },
       {click("RefillBtnPress")}},
      {"privacy OK", "NormalBtnSound",
       [] {
         Script s;
         s.add(test::load("MainMenu"));
         s.add(wait(1.6f));
         return s;
       },
       {click("PrivacyOkay")}},
      {"a strawberry missing the basket", "FruitMissSound",
       accepted({test::load("StrawbarryMiniGame"), wait(0.7f), click("OkBtn")}), allStrawberries},
      {"a tap on the loading screen", "BowlWobbleSound",
       accepted({test::load("LoadingScene"), wait(0.5f)}),
       {test::tapAt(1.0f, -3.0f)}},
  };
}

TEST(ActionSoundsE2E, EachActionStartsItsClipAtTheSwitchesVolume) {
  for (const Case& c : cases()) {
    for (const bool effectsOn : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (effectsOn ? ", effects on" : ", effects off"));
      test::TempDir dir;
      // An installation past its first start, whose sound switch is stored.
      Script head;
      head.add(test::setPref("IsFirstTime", 1));
      head.add(std::string(R"({"cmd":"pref","set":"Volume","int":)") + (effectsOn ? "1" : "0") + "}");
      const Script way = c.before();
      Script act(head.lines() + way.lines());
      const int from = act.add(test::waitFrames(1));
      for (const std::string& line : c.action) act.add(line);
      const GameRun run(head.text() + way.text() + act.text(), dir.path());
      ASSERT_EQ(run.status(), 0) << run.dump();
      const long start = run.frameOfReply(from);
      int during = 0;
      for (const auto& j : run.out()) {
        if (!j.contains("sound") || j["sound"]["clip"] != c.clip) continue;
        EXPECT_GT(j["frame"].get<long>(), start) << "sounds before the action:\n" << run.dump();
        EXPECT_EQ(j["sound"]["volume"].get<float>(), effectsOn ? 1.0f : 0.0f) << j.dump();
        ++during;
      }
      EXPECT_GE(during, 1) << run.dump();
    }
  }
}

// The rub sounds while the finger paints: from the first stroke until it lifts or rests, and again
// for the next stroke; after Done nothing rubs.
TEST(ActionSoundsE2E, TheSyrupRubLoopsWhileTheFingerPaintsAndStopsWhenItLifts) {
  test::TempDir dir;
  Script s;
  test::openAccepted(s, "RollMakingScene");
  s.add(wait(1.0f));
  const int beforeChoice = s.add(query("SoundManager/loopSource"));
  s.add(click("SyrupBtn", 1));
  const int chosen = s.add(query("SoundManager/loopSource"));
  s.add(test::press(-2.9f, 3.8f));
  for (int i = 1; i <= 8; ++i) s.add(test::move(-2.9f + 0.6f * i, 3.5f));
  const int painting = s.add(query("SoundManager/loopSource"));
  s.add(test::waitFrames(4));  // a finger that pauses a moment still rubs
  const int pausing = s.add(query("SoundManager/loopSource"));
  s.add(test::waitFrames(30));  // one resting on the sheet no longer does
  const int resting = s.add(query("SoundManager/loopSource"));
  s.add(test::move(-1.0f, 3.2f));
  s.add(test::release());
  s.add(test::waitFrames(10));
  const int lifted = s.add(query("SoundManager/loopSource"));
  test::paint(s, 8, 3.2f);
  const int secondStroke = s.add(test::waitFrames(10));
  s.add(test::press(-2.9f, 2.0f));
  s.add(test::move(-2.0f, 2.0f));
  const int third = s.add(query("SoundManager/loopSource"));
  s.add(test::release());
  const int doneClick = s.add(click("doneBtn"));
  s.add(test::waitFrames(1));
  const int done = s.add(query("SoundManager/loopSource"));
  // After Done the sheet is no canvas any more: rubbing it is silent.
  s.add(test::press(-2.9f, 2.0f));
  s.add(test::move(-1.0f, 2.0f));
  s.add(test::waitFrames(2));
  const int afterDone = s.add(query("SoundManager/loopSource"));
  s.add(test::release());
  const GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  const auto playing = [&](int line) { return run.reply(line)["audio"]["playing"].get<bool>(); };
  EXPECT_FALSE(playing(beforeChoice));
  EXPECT_FALSE(playing(chosen)) << "choosing a syrup paints nothing yet";
  EXPECT_TRUE(playing(painting)) << run.dump();
  EXPECT_EQ(run.reply(painting)["audio"]["clip"], "SyrupRubSound");
  EXPECT_TRUE(run.reply(painting)["audio"]["loop"].get<bool>());
  EXPECT_TRUE(playing(pausing));
  EXPECT_FALSE(playing(resting));
  EXPECT_FALSE(playing(lifted));
  EXPECT_TRUE(playing(third));
  EXPECT_EQ(run.error(doneClick), "");
  const auto rubbing = [&](int line) { return playing(line) && run.reply(line)["audio"]["clip"] == "SyrupRubSound"; };
  EXPECT_FALSE(rubbing(done)) << run.reply(done).dump();
  EXPECT_FALSE(rubbing(afterDone));
  // One start per stroke: the first, its move after the rest, the rows of the second, the third.
  const std::vector<long> starts = run.framesOfSound("SyrupRubSound");
  ASSERT_EQ(starts.size(), 4u) << run.dump();
  EXPECT_LT(starts[2], run.frameOfReply(secondStroke));
  EXPECT_GT(starts[3], run.frameOfReply(secondStroke));
}


// A tap anywhere rocks the bowl on show (the advert look on the first visit) and it settles upright.
TEST(ActionSoundsE2E, ATapWobblesTheLoadingBowlWhichSettles) {
  test::TempDir dir;
  Script s;
  test::openAccepted(s, "LoadingScene");
  s.add(wait(0.5f));
  s.add(test::tapAt(-1.0f, -4.0f));
  s.add(test::waitFrames(5));
  const int rocking = s.add(query("AdIcon"));
  s.add(wait(1.0f));
  const int settled = s.add(query("AdIcon"));
  const GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  ASSERT_TRUE(run.reply(rocking)["activeInHierarchy"].get<bool>()) << run.dump();
  EXPECT_GT(std::abs(run.reply(rocking)["localRotation"].get<float>()), 1.0f) << run.dump();
  EXPECT_EQ(run.reply(settled)["localRotation"].get<float>(), 0.0f);
}

}  // namespace
