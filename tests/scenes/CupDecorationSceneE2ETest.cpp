// The cup decoration played through the real game: the carousel's arrows at
// both ends, a cup change, two creams in a row (a bottle let go beside the cup
// first), the second Done and Next, for every fruit; the popup holding the
// bottle; and pictures, numbers and a cream left from an earlier dessert that
// are missing or out of their tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::GameRun;
using test::click;
using test::dragBottleTo;
using test::query;
using test::Script;
using test::wait;

const std::string kCupRoot = "CupDecorationScene/";

bool has(const json& q, const char* component) {
  for (const auto& c : q["components"])
    if (c == component) return true;
  return false;
}
bool active(const GameRun& run, int line) { return run.reply(line)["activeInHierarchy"].get<bool>(); }
void expectAt(const json& q, float x, float y, int line) {
  EXPECT_NEAR(q["position"][0].get<float>(), x, 1e-3f) << "line " << line;
  EXPECT_NEAR(q["position"][1].get<float>(), y, 1e-3f) << "line " << line;
}

Script cupScene(int fruit) {
  Script s;
  s.add(test::setPref("Privacy", 1));
  s.add(test::setGlobal("SelectFlavourNumber", fruit));
  s.add(test::load("CupDecorationScene"));
  s.add(test::waitFrames(2));
  return s;
}

// One arrow's state: its clip and whether its button takes presses.
struct Arrow {
  int line;
  const char* clip;
  bool interactable;
};
void expectArrow(const GameRun& run, const Arrow& a) {
  EXPECT_EQ(run.reply(a.line)["clip"], a.clip) << "line " << a.line;
  EXPECT_EQ(run.reply(a.line)["interactable"], a.interactable) << "line " << a.line;
}

TEST(CupDecorationSceneE2E, ArrowsFollowTheCupCounterAtBothEndsAndOnlyItsCupIsShown) {
  test::TempDir dir;
  // Reached as the card game's Next reaches it, through the loading screen.
  Script s;
  s.add(test::setPref("Privacy", 1));
  s.add(R"({"cmd":"global","name":"SceneName","string":"CupDecorationScene"})");
  s.add(test::load("LoadingScene"));
  const int arrived = s.add(test::waitForScene("CupDecorationScene", 5.0f));
  s.add(test::waitFrames(2));
  struct Stop {
    int left, right, cups[3];
  };
  auto stop = [&s] {
    s.add(wait(0.3f));  // the carousel's slide has ended
    Stop t{s.add(query("leftBtnObj")), s.add(query("rightBtnObj")), {}};
    for (int i = 0; i < 3; ++i) t.cups[i] = s.add(query("CupsButton" + std::to_string(i)));
    return t;
  };
  const Stop atStart = stop();
  s.add(click("LeftBtn"));
  const Stop middle = stop();
  s.add(click("LeftBtn"));
  const Stop leftEnd = stop();
  const int pastLeftEnd = s.add(click("LeftBtn"));  // the arrow takes no press: the counter stays at 2
  const Stop stillLeftEnd = stop();
  s.add(click("RightBtn"));
  s.add(click("RightBtn"));
  const Stop rightEnd = stop();
  s.add(click("RightBtn"));
  const Stop stillRightEnd = stop();
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();

  struct Case {
    const Stop& at;
    const char* leftClip;
    bool left;
    const char* rightClip;
    bool right;
    int cup;
  };
  const Case cases[] = {
      {atStart, "LeftRightBtnAnim", true, "LeftRightBtnIdelAnim", false, 0},
      {middle, "LeftRightBtnAnim", true, "LeftRightBtnAnim", true, 1},
      {leftEnd, "LeftRightBtnIdelAnim", false, "LeftRightBtnAnim", true, 2},
      {stillLeftEnd, "LeftRightBtnIdelAnim", false, "LeftRightBtnAnim", true, 2},
      {rightEnd, "LeftRightBtnAnim", true, "LeftRightBtnIdelAnim", false, 0},
      {stillRightEnd, "LeftRightBtnAnim", true, "LeftRightBtnIdelAnim", false, 0},
  };
  for (const Case& c : cases) {
    expectArrow(run, {c.at.left, c.leftClip, c.left});
    expectArrow(run, {c.at.right, c.rightClip, c.right});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(active(run, c.at.cups[i]), i == c.cup) << "line " << c.at.cups[i];
  }
  EXPECT_EQ(run.error(arrived), "");
  EXPECT_EQ(run.error(pastLeftEnd), "");
  EXPECT_EQ(run.loggedExactly("Left Btn Anim Stop"), 1);
  EXPECT_EQ(run.loggedExactly("Rigt Btn Anim Stop"), 1);
}

class CupDecorationSceneEveryFruit : public ::testing::TestWithParam<int> {};

TEST_P(CupDecorationSceneEveryFruit, GetsACupAndTwoCreamsAndLeadsOnToTheFinalDecoration) {
  const int fruit = GetParam();
  const int first = fruit, second = (fruit + 3) % 6;  // two different creams
  test::TempDir dir;
  Script s = cupScene(fruit);
  const int roll = s.add(query("Roll"));
  const int doneAtStart = s.add(query("DoneButton"));
  const int nextAtStart = s.add(query("NextBtn"));
  const int creamsAtStart = s.add(query("SelectionPanals1"));
  s.add(click("LeftBtn"));
  s.add(click("CupBtnPress", 1));
  s.add(wait(0.2f));
  const int changing = s.add(query("AnimationCupSpriteChange"));
  const int before = s.add(query("MainCupSpriteChange"));
  const int doneWhileChanging = s.add(query("DoneButton"));
  s.add(wait(1.0f));
  const int changed = s.add(query("MainCupSpriteChange"));
  const int doneShown = s.add(query("DoneButton"));
  const int cupBeforeDone = s.add(test::global("CupNumber"));
  s.add(click("DoneTaskBtn"));
  const int cupConfirmed = s.add(test::global("CupNumber"));
  const int cupsAfterDone = s.add(query("SelectionPanals0"));
  const int creamsAfterDone = s.add(query("SelectionPanals1"));
  const int leftAfterDone = s.add(query("leftBtnObj"));
  const int rightAfterDone = s.add(query("rightBtnObj"));
  const int doneAfterDone = s.add(query("DoneButton"));

  s.add(click("CreamButtonPress", first));
  const int creamEmptied = s.add(query("WippingCream"));
  const int flying = s.add(query("WippingCreamBottleDefault"));
  const int creamsWhileFlying = s.add(query("SelectionPanals1"));
  s.add(wait(1.05f));
  const int waiting = s.add(query("WippingCreamBottleDefault"));
  const int hint = s.add(query("PointingObject"));
  s.add(dragBottleTo(4.0f, -4.5f));
  const int letGo = s.add(query("WippingCreamBottleDefault"));
  const int hintAgain = s.add(query("PointingObject"));
  s.add(test::press(3.59f, -0.36f));
  const int held = s.add(query("PointingObject"));
  s.add(test::release());
  s.add(dragBottleTo(0.2f, 0.6f));
  const int dropped = s.add(query("WippingCreamBottleDefault"));
  s.add(wait(0.3f));
  const int putAway = s.add(query("WippingCreamBottleDefault"));
  const int over = s.add(query("WippingCreamBottle"));
  const int squirt = s.add(query("CupAnimation"));
  const int growing = s.add(query("WippingCream"));
  s.add(wait(2.5f));
  const int creamFull = s.add(query("WippingCream"));
  const int creamsBack = s.add(query("SelectionPanals1"));
  const int doneBack = s.add(query("DoneButton"));
  const int kept = s.add(test::global("CupCreamColor"));

  s.add(click("CreamButtonPress", second));
  const int secondEmptied = s.add(query("WippingCream"));
  s.add(wait(1.05f));
  const int secondWaiting = s.add(query("WippingCreamBottleDefault"));
  s.add(dragBottleTo(0.2f, 0.6f));
  s.add(wait(2.8f));
  const int secondCream = s.add(query("WippingCream"));
  const int secondBottle = s.add(query("WippingCreamBottle"));
  s.add(click("DoneTaskBtn"));
  const int cupsAtEnd = s.add(query("SelectionPanals0"));
  const int creamsAtEnd = s.add(query("SelectionPanals1"));
  const int doneAtEnd = s.add(query("DoneButton"));
  const int nextShown = s.add(query("NextBtn"));
  s.add(click("NextBtnPress"));
  const int locked = s.add(query("CupsButton1"));
  const int switched = s.add(test::waitForScene("LoadingScene", 2.0f));
  const int target = s.add(test::global("SceneName"));
  const int creamLeft = s.add(test::global("CupCreamColor"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.logged("", "error"), 0) << run.dump();

  EXPECT_EQ(run.reply(roll)["sprite"], kCupRoot + "CupRolls/Roll" + std::to_string(fruit));
  EXPECT_FALSE(active(run, doneAtStart));
  EXPECT_FALSE(active(run, nextAtStart));
  EXPECT_FALSE(active(run, creamsAtStart));
  // The cup change: the new picture shows in the clip first, on the cup itself from its event on.
  EXPECT_EQ(run.reply(changing)["sprite"], kCupRoot + "MainCup/Cup1");
  EXPECT_EQ(run.reply(before)["sprite"], kCupRoot + "MainCup/Cup0");
  EXPECT_FALSE(active(run, doneWhileChanging));
  EXPECT_EQ(run.reply(changed)["sprite"], kCupRoot + "MainCup/Cup1");
  EXPECT_TRUE(active(run, doneShown));
  EXPECT_EQ(run.reply(cupBeforeDone), 0) << "a cup press alone does not confirm it";
  EXPECT_EQ(run.reply(cupConfirmed), 1);
  EXPECT_FALSE(active(run, cupsAfterDone));
  EXPECT_TRUE(active(run, creamsAfterDone));
  EXPECT_FALSE(active(run, leftAfterDone));
  EXPECT_FALSE(active(run, rightAfterDone));
  EXPECT_FALSE(active(run, doneAfterDone));

  EXPECT_EQ(run.reply(creamEmptied)["scale"], json::array({0.0, 0.0}));
  EXPECT_EQ(run.reply(creamEmptied)["sprite"], kCupRoot + "WhippingCream/Cream" + std::to_string(first));
  EXPECT_EQ(run.reply(flying)["sprite"], kCupRoot + "WippingCreamBottle/CreamBottle" + std::to_string(first));
  EXPECT_GT(run.reply(flying)["position"][0].get<float>(), 3.59f);
  EXPECT_FALSE(active(run, creamsWhileFlying));
  expectAt(run.reply(waiting), 3.59f, -0.36f, waiting);
  EXPECT_TRUE(has(run.reply(waiting), "CupDecorationSceneDrag"));
  EXPECT_EQ(run.reply(hint)["clip"], "PointingAnimation");
  expectAt(run.reply(letGo), 3.59f, -0.36f, letGo);
  EXPECT_TRUE(has(run.reply(letGo), "CupDecorationSceneDrag"));
  EXPECT_EQ(run.reply(hintAgain)["clip"], "PointingAnimation");
  EXPECT_EQ(run.reply(held)["clip"], "PointingAnimationIdel");
  EXPECT_GE(run.loggedExactly("a"), 2);
  EXPECT_FALSE(has(run.reply(dropped), "CupDecorationSceneDrag"));
  EXPECT_FALSE(has(run.reply(dropped), "BoxCollider2D"));
  expectAt(run.reply(putAway), 8.66f, -0.4f, putAway);
  EXPECT_EQ(run.reply(putAway)["localRotation"], 0.0);
  EXPECT_EQ(run.reply(over)["sprite"], kCupRoot + "WippingCreamBottle/CreamBottle" + std::to_string(first));
  EXPECT_EQ(run.reply(over)["color"][3], 1.0);
  EXPECT_EQ(run.reply(squirt)["clip"], "WippingCreamBottleWithCream");
  EXPECT_LT(run.reply(growing)["scale"][0].get<float>(), 0.5f);
  EXPECT_NEAR(run.reply(creamFull)["scale"][0].get<float>(), 1.0f, 1e-3f);
  EXPECT_TRUE(active(run, creamsBack));
  EXPECT_TRUE(active(run, doneBack));
  EXPECT_EQ(run.reply(kept), first);

  // The second cream starts from an empty cup again, with the bottle given back its collider.
  EXPECT_EQ(run.reply(secondEmptied)["scale"], json::array({0.0, 0.0}));
  EXPECT_TRUE(has(run.reply(secondWaiting), "CupDecorationSceneDrag"));
  EXPECT_TRUE(has(run.reply(secondWaiting), "BoxCollider2D"));
  EXPECT_EQ(run.reply(secondCream)["sprite"], kCupRoot + "WhippingCream/Cream" + std::to_string(second));
  EXPECT_NEAR(run.reply(secondCream)["scale"][0].get<float>(), 1.0f, 1e-3f);
  EXPECT_EQ(run.reply(secondBottle)["sprite"], kCupRoot + "WippingCreamBottle/CreamBottle" + std::to_string(second));
  EXPECT_FALSE(active(run, cupsAtEnd));
  EXPECT_FALSE(active(run, creamsAtEnd));
  EXPECT_FALSE(active(run, doneAtEnd));
  EXPECT_TRUE(active(run, nextShown));
  EXPECT_EQ(run.reply(locked)["interactable"], false);
  EXPECT_EQ(run.error(switched), "");
  EXPECT_EQ(run.reply(target), "FinalDecorationScene");
  EXPECT_EQ(run.reply(creamLeft), second);

  // The cup sounds at its change's event, not at the press (a clip still being made starts later, never earlier).
  const std::vector<long> shake = run.framesOfSound("ShakeSound");
  ASSERT_EQ(shake.size(), 1u);
  EXPECT_GT(shake[0], run.frameOfReply(before));
  EXPECT_EQ(run.framesOfSound("NormalBtnSound").size(), 2u);  // the arrow and the second Done, never the first
  EXPECT_EQ(run.framesOfSound("LevelsBtnSound").size(), 4u);  // the cup, two creams and Next
  EXPECT_EQ(run.framesOfSound("CreamSound").size(), 2u);
  int taps = 0, cheers = 0;
  for (const auto& j : run.out())
    if (j.contains("sound")) {
      const std::string clip = j["sound"]["clip"];
      taps += clip.rfind("DownTap", 0) == 0;
      cheers += clip.rfind("TaskFront", 0) == 0;
    }
  EXPECT_EQ(taps, 4);    // every press on the bottle: let go, held, and two drops
  EXPECT_EQ(cheers, 3);  // the first Done and the end of each squirt
  EXPECT_EQ(run.loggedExactly("NextBtn"), 1);
  // The first Done and the end of each squirt celebrate with a pulse; the second Done does not.
  EXPECT_EQ(run.services("device", "vibrate"), 3);
  EXPECT_EQ(run.services("rating", "logEvent"), 1);
  EXPECT_EQ(run.services("rating", "showIfConditionsMet"), 1);
  EXPECT_EQ(run.services("ads", "hideBanner"), 1);
}

INSTANTIATE_TEST_SUITE_P(CupDecorationSceneE2E, CupDecorationSceneEveryFruit, ::testing::Range(0, 6), test::FruitParamName());

TEST(CupDecorationSceneE2E, OpenPopupHoldsTheBottleUntilItCloses) {
  test::TempDir dir;
  Script s = cupScene(2);
  test::chooseCup(s, 0);
  s.add(click("CreamButtonPress", 4));
  s.add(wait(1.05f));
  s.add(click("settingPanelOpen"));
  s.add(dragBottleTo(0.2f, 0.6f));
  const int held = s.add(query("WippingCreamBottleDefault"));
  s.add(click("settingPanelClose"));
  s.add(dragBottleTo(0.2f, 0.6f));
  const int dropped = s.add(query("WippingCreamBottleDefault"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  expectAt(run.reply(held), 3.59f, -0.36f, held);
  EXPECT_TRUE(has(run.reply(held), "CupDecorationSceneDrag"));
  EXPECT_FALSE(has(run.reply(dropped), "CupDecorationSceneDrag"));
}

TEST(CupDecorationSceneE2E, ACupChangeStillPlayingAtTheFirstDoneDoesNotBringDoneIntoTheCreamStage) {
  test::TempDir dir;
  Script s = cupScene(1);
  s.add(click("CupBtnPress", 0));
  s.add(wait(1.1f));
  s.add(click("CupBtnPress", 0));  // Done is showing: a second press replays the change
  s.add(wait(0.2f));
  s.add(click("DoneTaskBtn"));
  s.add(wait(1.0f));
  const int done = s.add(query("DoneButton"));
  const int creams = s.add(query("SelectionPanals1"));
  const int cup = s.add(query("MainCupSpriteChange"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_FALSE(active(run, done));  // only a squirted cream brings it back
  EXPECT_TRUE(active(run, creams));
  EXPECT_EQ(run.reply(cup)["sprite"], kCupRoot + "MainCup/Cup0");
}

// The game's assets with three pictures missing, and a scene whose buttons pass numbers outside their
// tables and which lacks the bottle that squirts over the cup.
class BrokenAssets {
 public:
  BrokenAssets() {
    const fs::path assets = RT_TEST_ASSETS;
    for (const auto& e : fs::directory_iterator(assets))
      if (e.path().filename() != "sprites" && e.path().filename() != "scenes")
        fs::create_directory_symlink(e.path(), root_.path() / e.path().filename());
    linkAllBut(assets / "sprites", root_.path() / "sprites", {"CupDecorationScene"});
    const fs::path cup = assets / "sprites" / "CupDecorationScene";
    linkAllBut(cup, root_.path() / "sprites" / "CupDecorationScene", {"MainCup", "CupRolls", "WhippingCream"});
    linkAllBut(cup / "MainCup", root_.path() / "sprites" / "CupDecorationScene" / "MainCup", {"Cup1.svg"});
    linkAllBut(cup / "CupRolls", root_.path() / "sprites" / "CupDecorationScene" / "CupRolls", {"Roll3.svg"});
    linkAllBut(cup / "WhippingCream", root_.path() / "sprites" / "CupDecorationScene" / "WhippingCream", {"Cream2.svg"});
    linkAllBut(assets / "scenes", root_.path() / "scenes", {"CupDecorationScene.json"});
    json scene = json::parse(std::ifstream(assets / "scenes" / "CupDecorationScene.json"));
    retarget(scene, "CupsButton2", 7);
    retarget(scene, "CreamButton5", 9);
    remove(scene, "WippingCreamBottle");
    std::ofstream(root_.path() / "scenes" / "CupDecorationScene.json") << scene.dump(1);
    setenv("RT_ASSETS", root_.path().c_str(), 1);
  }
  ~BrokenAssets() { unsetenv("RT_ASSETS"); }

 private:
  static void linkAllBut(const fs::path& from, const fs::path& to, const std::set<std::string>& left) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
      if (!left.count(e.path().filename().string())) fs::create_symlink(e.path(), to / e.path().filename());
  }
  // Gives the named object's button another argument.
  static void retarget(json& node, const std::string& name, int arg) {
    if (node.is_object()) {
      if (node.value("name", "") == name)
        for (auto& c : node["components"])
          if (c["type"] == "Button") c["arg"] = arg;
      for (auto& [key, value] : node.items()) retarget(value, name, arg);
    } else if (node.is_array()) {
      for (auto& value : node) retarget(value, name, arg);
    }
  }
  // Takes the named object out of the scene.
  static void remove(json& node, const std::string& name) {
    if (node.is_array()) {
      for (auto it = node.begin(); it != node.end();)
        if (it->is_object() && it->value("name", "") == name) it = node.erase(it);
        else remove(*it++, name);
    } else if (node.is_object()) {
      for (auto& [key, value] : node.items()) remove(value, name);
    }
  }
  test::TempDir root_;
};

TEST(CupDecorationSceneE2E, MissingPicturesAMissingBottleAndNumbersOutsideTheirTablesAreReportedAndTheSceneGoesOn) {
  BrokenAssets broken;
  struct Case {
    int fruit;
    const char* error;  // what the scene start reports
  };
  const Case cases[] = {{3, "CupDecorationScene/CupRolls/Roll3"}, {9, "CupDecorationScene: fruit number 9 is outside 0..5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("fruit " + std::to_string(c.fruit));
    test::TempDir dir;
    Script s;
    s.add(test::setPref("Privacy", 1));
    s.add(test::setGlobal("SelectFlavourNumber", c.fruit));
    s.add(test::setGlobal("CupCreamColor", 42));  // left by an earlier dessert
    s.add(test::setGlobal("CupNumber", 2));
    s.add(test::load("CupDecorationScene"));
    s.add(test::waitFrames(2));
    const int roll = s.add(query("Roll"));
    s.add(click("LeftBtn"));
    s.add(click("CupBtnPress", 1));  // no picture for cup 1
    s.add(click("CupBtnPress", 1));
    s.add(wait(1.1f));
    const int cup = s.add(query("MainCupSpriteChange"));
    s.add(click("LeftBtn"));
    s.add(click("CupBtnPress", 7));  // the third cup's button passes 7
    s.add(wait(0.2f));
    const int refusedCup = s.add(query("AnimationCupSpriteChange"));
    s.add(click("DoneTaskBtn"));
    const int cupConfirmed = s.add(test::global("CupNumber"));
    s.add(click("CreamButtonPress", 9));  // the last cream button passes 9
    const int refusedCream = s.add(query("SelectionPanals1"));
    const int creamBefore = s.add(test::global("CupCreamColor"));
    s.add(click("CreamButtonPress", 2));  // no picture for cream 2
    s.add(wait(1.05f));
    s.add(dragBottleTo(0.2f, 0.6f));
    s.add(wait(2.8f));
    const int cream = s.add(query("WippingCream"));
    s.add(click("DoneTaskBtn"));
    s.add(click("NextBtnPress"));
    const int switched = s.add(test::waitForScene("LoadingScene", 2.0f));
    const int creamAfter = s.add(test::global("CupCreamColor"));
    GameRun run(s.text(), dir.path());
    ASSERT_EQ(run.status(), 0) << run.dump();

    EXPECT_EQ(run.logged(c.error, "error"), 1) << run.dump();
    EXPECT_EQ(run.reply(roll)["sprite"], kCupRoot + "CupRolls/Roll0");  // the scene's own picture stays
    EXPECT_EQ(run.logged("CupDecorationScene/MainCup/Cup1", "error"), 1);
    EXPECT_EQ(run.reply(cup)["sprite"], kCupRoot + "MainCup/Cup0");
    EXPECT_EQ(run.logged("CupDecorationScene: cup number 7 is outside 0..2", "error"), 1);
    EXPECT_EQ(run.reply(refusedCup)["color"][3], 0.0);  // the cup change did not start again
    EXPECT_EQ(run.reply(cupConfirmed), 1) << "the cup pressed last, without a picture, not the refused one";
    EXPECT_EQ(run.logged("CupDecorationScene: cream number 9 is outside 0..5", "error"), 1);
    EXPECT_TRUE(active(run, refusedCream));
    EXPECT_EQ(run.reply(creamBefore), 42);
    EXPECT_EQ(run.logged("CupDecorationScene/WhippingCream/Cream2", "error"), 1);
    EXPECT_EQ(run.logged("CupDecorationScene: the cream bottle WippingCreamBottle is missing", "error"), 1);
    EXPECT_NEAR(run.reply(cream)["scale"][0].get<float>(), 1.0f, 1e-3f);
    EXPECT_EQ(run.error(switched), "");
    EXPECT_EQ(run.reply(creamAfter), 2);
  }
}

}  // namespace

namespace {

// The carousel slides: the cup shown goes out to one side, fading, as the next comes in from the
// other; a press while it slides brings the slide to rest before the next begins.
TEST(CupDecorationSceneE2E, TheCarouselSlidesTheCupsToTheirPlaces) {
  test::TempDir dir;
  Script s = cupScene(0);
  const int home = s.add(query("CupsButton0"));
  s.add(click("LeftBtn"));
  s.add(wait(0.1f));
  const int outMid = s.add(query("CupsButton0")), inMid = s.add(query("CupsButton1"));
  s.add(wait(0.3f));
  const int outEnd = s.add(query("CupsButton0")), inEnd = s.add(query("CupsButton1"));
  s.add(click("RightBtn"));
  s.add(wait(0.05f));
  s.add(click("LeftBtn"));  // back again before the slide ends
  s.add(wait(0.4f));
  const int shown = s.add(query("CupsButton1")), gone = s.add(query("CupsButton0"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  const float x0 = run.reply(home)["localPosition"][0].get<float>();
  const float outX = run.reply(outMid)["localPosition"][0].get<float>();
  const float inX = run.reply(inMid)["localPosition"][0].get<float>();
  EXPECT_GT(outX, x0 + 0.1f) << "the left arrow sends the cup shown to the right";
  EXPECT_LT(inX, x0 - 0.1f) << "and brings the next one in from the left";
  EXPECT_GT(inX, x0 - 1.6f);
  EXPECT_TRUE(active(run, outMid));
  EXPECT_FALSE(run.reply(outMid)["buttonEnabled"].get<bool>()) << "a leaving cup takes no press";
  const float inAlpha = run.reply(inMid)["color"][3].get<float>();
  EXPECT_GT(inAlpha, 0.0f);
  EXPECT_LT(inAlpha, 1.0f);
  for (int line : {inEnd, shown}) {
    EXPECT_NEAR(run.reply(line)["localPosition"][0].get<float>(), x0, 1e-3f) << line;
    EXPECT_FLOAT_EQ(run.reply(line)["color"][3].get<float>(), 1.0f) << line;
    EXPECT_TRUE(active(run, line)) << line;
  }
  for (int line : {outEnd, gone}) {
    EXPECT_FALSE(active(run, line)) << line;
    EXPECT_NEAR(run.reply(line)["localPosition"][0].get<float>(), x0, 1e-3f) << "put back home, line " << line;
    EXPECT_FLOAT_EQ(run.reply(line)["color"][3].get<float>(), 1.0f) << line;
    EXPECT_TRUE(run.reply(line)["buttonEnabled"].get<bool>()) << line;
  }
}

}  // namespace
