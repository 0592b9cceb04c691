// The roll-making scene played through the real game for every fruit: strokes before a syrup,
// the syrup choice, painting past a tenth, a second syrup, done, the scraper sliding in, a
// release beside the sheet, the five passes with their celebrations and the switch to the
// card game; the settings popup holding painting and the scraper; bad numbers and pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/PngCodec.h"
#include "support/DessertSteps.h"
#include "support/FileBytes.h"
#include "support/GameRun.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::paint;
using test::query;
using test::Script;

const std::string kValue = test::global("MaskingHandler.value");

bool has(const json& q, const char* component) {
  for (const auto& c : q["components"])
    if (c == component) return true;
  return false;
}

int count(const json& q, const char* component) {
  int n = 0;
  for (const auto& c : q["components"]) n += c == component;
  return n;
}

float alpha(const json& q) { return q["color"][3].get<float>(); }

void expectAt(const json& q, float x, float y, int line) {
  EXPECT_NEAR(q["position"][0].get<float>(), x, 1e-3f) << "line " << line;
  EXPECT_NEAR(q["position"][1].get<float>(), y, 1e-3f) << "line " << line;
}

// Loads the scene for a fruit with vibration on, on an installation whose privacy notice is accepted.
void open(Script& s, int fruit) {
  s.add(test::setPref("Privacy", 1));
  s.add(test::setPref("Vibration", 1));
  s.add(test::setGlobal("SelectFlavourNumber", fruit));
  s.add(test::load("RollMakingScene"));
  s.add(test::waitFrames(2));
}

class RollMakingSceneEveryFruit : public ::testing::TestWithParam<int> {};

TEST_P(RollMakingSceneEveryFruit, PaintsSyrupRollsFivePassesAndGoesOnToTheCardGame) {
  const int fruit = GetParam();
  const std::string n = std::to_string(fruit);
  const int first = fruit % 4, second = (fruit + 1) % 4;
  test::TempDir dir;
  Script s;
  open(s, fruit);
  const int sheet = s.add(query("MainCreamLayer"));
  const int curl = s.add(query("Scrapers3/Curl"));
  const int roll = s.add(query("finalRolls4"));
  const int nextAtStart = s.add(query("NextBtn"));
  const int doneAtStart = s.add(query("doneBtton"));
  const int valueAtStart = s.add(kValue);
  paint(s, 8);
  for (int i = 0; i < 8; ++i) s.add(R"({"cmd":"touch","finger":0,"phase":")" + std::string(i % 2 ? "ended" : "began") + R"(","world":[-1.0,2.0]})");
  s.add(test::waitFrames(2));
  const int valueUnpainted = s.add(kValue);
  const int doneUnpainted = s.add(query("doneBtton"));
  s.add(test::click("SyrupBtn", first));
  const int valueChosen = s.add(kValue);
  const int chosen = s.add(query("SyrupBottles" + std::to_string(first)));
  const int other = s.add(query("SyrupBottles" + std::to_string(second)));
  const int syrup = s.add(query("Syrup"));
  const int hintPaint = s.add(query("HandPointingObj"));
  // Rubbing one small spot: the value is announced, but less than a tenth is painted.
  s.add(test::press(-2.5f, 3.6f));
  for (int i = 0; i < 12; ++i) s.add(i % 2 ? R"({"cmd":"move","world":[-2.5,3.6]})" : R"({"cmd":"move","world":[-2.0,3.6]})");
  s.add(test::release());
  s.add(test::waitFrames(2));
  const int valueShort = s.add(kValue);
  const int doneShort = s.add(query("doneBtton"));
  paint(s, 6);
  s.add(test::waitFrames(2));
  const int valuePainted = s.add(kValue);
  const int doneShown = s.add(query("doneBtton"));
  paint(s, 4, 2.0f);  // more painting: done is shown once per syrup
  s.add(test::click("SyrupBtn", second));
  const int valueAgain = s.add(kValue);
  const int doneHidden = s.add(query("doneBtton"));
  const int firstAgain = s.add(query("SyrupBottles" + std::to_string(first)));
  const int secondChosen = s.add(query("SyrupBottles" + std::to_string(second)));
  paint(s, 7);
  s.add(test::waitFrames(2));
  const int doneAgain = s.add(query("doneBtton"));
  const int vibrationsBeforeDone = s.add(test::waitFrames(1));
  s.add(test::click("doneBtn"));
  const int canvas = s.add(query("maskingSyrup"));
  const int panel = s.add(query("SyrupPanal"));
  const int syrupShown = s.add(query("Syrup"));
  const int lines = s.add(query("DottedLines"));
  s.add(test::wait(1.2f));
  const int arriving = s.add(query("ScraperDragable"));
  s.add(test::drag("ScraperDragable", 0.0f, 2.0f, 0.3f));
  const int notYet = s.add(query("Scrapers0"));
  s.add(test::wait(1.4f));
  const int ready = s.add(query("ScraperDragable"));
  const int hintReady = s.add(query("HandPointingObj"));
  s.add(test::drag("ScraperDragable", 5.0f, 5.0f, 0.4f));
  const int releasedBeside = s.add(query("ScraperDragable"));
  const int hintBeside = s.add(query("HandPointingObj"));
  s.add(test::tap("ScraperDragable"));
  const int tapped = s.add(query("Scrapers0"));
  int started[5], rolled[5], scraper[5];
  for (int k = 0; k < 5; ++k) {
    s.add(test::drag("ScraperDragable", 0.0f, 2.0f, 0.4f));
    started[k] = s.add(query("Scrapers" + std::to_string(k)));
    scraper[k] = s.add(query("ScraperDragable"));
    s.add(test::wait(2.2f));
    rolled[k] = s.add(query("finalRolls" + std::to_string(k)));
  }
  s.add(test::wait(0.5f));
  const int strips = s.add(R"({"cmd":"find","name":"Strip"})");
  const int scraperAfter = s.add(query("ScraperDragable"));
  const int nextShown = s.add(query("NextBtn"));
  s.add(test::click("NextBtnPress"));
  const int switched = s.add(test::waitForScene("LoadingScene", 2.0f));
  const int target = s.add(test::global("SceneName"));
  s.add(test::waitForScene("CardsMatchMiniGame", 8.0f));
  const int cards = s.add(test::scene());
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();

  EXPECT_EQ(run.reply(sheet)["sprite"], "RollMaking/RollFullLayer/FinalMixingLayer" + n);
  EXPECT_EQ(run.reply(curl)["sprite"], "RollMaking/Rolls/ScraperLayer" + n);
  EXPECT_EQ(run.reply(roll)["sprite"], "RollMaking/Rolls/FinalRoll" + n);
  EXPECT_FALSE(run.reply(nextAtStart)["activeInHierarchy"].get<bool>());
  EXPECT_FALSE(run.reply(doneAtStart)["activeInHierarchy"].get<bool>());
  // Strokes and taps before a syrup change nothing.
  EXPECT_EQ(run.reply(valueUnpainted), run.reply(valueAtStart));
  EXPECT_FALSE(run.reply(doneUnpainted)["activeInHierarchy"].get<bool>());

  EXPECT_EQ(run.reply(valueChosen), 100.0);
  EXPECT_FALSE(run.reply(chosen)["interactable"].get<bool>());
  EXPECT_EQ(run.reply(chosen)["clip"], "SyrupIdelAnim");
  EXPECT_TRUE(run.reply(other)["interactable"].get<bool>());
  EXPECT_EQ(run.reply(other)["clip"], "SyrupBottleAnim");
  EXPECT_EQ(run.reply(syrup)["sprite"], "RollMaking/Syrup/" + std::to_string(first));
  EXPECT_EQ(alpha(run.reply(syrup)), 0.0f);
  EXPECT_EQ(run.reply(hintPaint)["clip"], "SyrupHandPointingAnim");
  EXPECT_GT(run.reply(valueShort).get<double>(), 80.0);
  EXPECT_LT(run.reply(valueShort).get<double>(), 100.0);
  EXPECT_FALSE(run.reply(doneShort)["activeInHierarchy"].get<bool>()) << "a small spot is not a tenth";
  EXPECT_LT(run.reply(valuePainted).get<double>(), 80.0);
  EXPECT_TRUE(run.reply(doneShown)["activeInHierarchy"].get<bool>());

  EXPECT_EQ(run.reply(valueAgain), 100.0);
  EXPECT_FALSE(run.reply(doneHidden)["activeInHierarchy"].get<bool>());
  EXPECT_TRUE(run.reply(firstAgain)["interactable"].get<bool>());
  EXPECT_EQ(run.reply(firstAgain)["clip"], "SyrupBottleAnim");
  EXPECT_EQ(run.reply(secondChosen)["clip"], "SyrupIdelAnim");
  EXPECT_TRUE(run.reply(doneAgain)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(run.loggedExactly("Next"), 2) << "once per syrup choice";

  EXPECT_FALSE(run.reply(canvas)["activeInHierarchy"].get<bool>());
  EXPECT_FALSE(run.reply(panel)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(alpha(run.reply(syrupShown)), 1.0f);
  EXPECT_EQ(run.reply(syrupShown)["sprite"], "RollMaking/Syrup/" + std::to_string(second));
  EXPECT_EQ(run.reply(lines)["clip"], "DottedLineAnim");
  EXPECT_EQ(run.loggedExactly("disable"), 1);

  EXPECT_FALSE(has(run.reply(arriving), "RollMakingSceneDrag")) << "not before it has slid in";
  EXPECT_FALSE(run.reply(notYet).contains("clip"));
  expectAt(run.reply(ready), 3.91f, 0.9f, ready);
  EXPECT_TRUE(has(run.reply(ready), "RollMakingSceneDrag"));
  EXPECT_EQ(run.reply(hintReady)["clip"], "SyrupScrapperHandPointingAnim");
  expectAt(run.reply(releasedBeside), 3.91f, 0.9f, releasedBeside);
  EXPECT_TRUE(has(run.reply(releasedBeside), "RollMakingSceneDrag"));
  EXPECT_EQ(run.reply(hintBeside)["clip"], "SyrupScrapperHandPointingAnim");
  EXPECT_FALSE(run.reply(tapped).contains("clip")) << "a press without a drag starts no pass";

  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("pass " + std::to_string(k));
    EXPECT_EQ(run.reply(started[k])["clip"], "Scraper" + std::to_string(k) + "Animation");
    const json& q = run.reply(scraper[k]);
    expectAt(q, 3.91f, 0.9f, scraper[k]);
    EXPECT_EQ(alpha(q), 0.0f);
    EXPECT_FALSE(has(q, "RollMakingSceneDrag"));
    EXPECT_EQ(count(q, "BoxCollider2D"), 4 - k) << "one collider spent per pass";
    EXPECT_EQ(alpha(run.reply(rolled[k])), 1.0f);
  }
  EXPECT_EQ(run.reply(strips).size(), 5u) << "every scraped strip stays behind";
  for (const auto& path : run.reply(strips))
    EXPECT_EQ(path.get<std::string>().find('/'), std::string::npos) << path << " is at the scene root";
  EXPECT_EQ(alpha(run.reply(scraperAfter)), 0.0f);
  EXPECT_FALSE(has(run.reply(scraperAfter), "RollMakingSceneDrag"));
  EXPECT_TRUE(run.reply(nextShown)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(run.loggedExactly("NextBtn"), 1);

  // Done celebrates without a pulse; each pass's roll and the end pulse once.
  const long doneFrame = run.frameOfReply(vibrationsBeforeDone);
  int vibrations = 0, before = 0;
  for (const auto& o : run.out())
    if (o.contains("service") && o["service"]["service"] == "device" && o["service"]["call"] == "vibrate")
      ++(o["frame"].get<long>() <= doneFrame ? before : vibrations);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(vibrations, 6);
  EXPECT_EQ(run.services("rating", "logEvent"), 1);

  EXPECT_EQ(run.error(switched), "");
  EXPECT_EQ(run.reply(target), "CardsMatchMiniGame");
  EXPECT_EQ(run.reply(cards), "CardsMatchMiniGame");
}

INSTANTIATE_TEST_SUITE_P(RollMakingSceneE2E, RollMakingSceneEveryFruit, ::testing::Range(0, 6), test::FruitParamName());

TEST(RollMakingSceneE2E, DoneShowsBelowEightyButNotAtEighty) {
  test::TempDir dir;
  Script s;
  open(s, 0);
  s.add(test::click("SyrupBtn", 0));
  s.add(test::setGlobal("MaskingHandler.value", 80.0));
  s.add(test::waitFrames(3));
  const int at80 = s.add(query("doneBtton"));
  s.add(test::setGlobal("MaskingHandler.value", 79.99));
  s.add(test::waitFrames(1));
  const int below = s.add(query("doneBtton"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_FALSE(run.reply(at80)["activeInHierarchy"].get<bool>()) << "exactly 80 does not show it";
  EXPECT_TRUE(run.reply(below)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(run.loggedExactly("Next"), 1);
}

TEST(RollMakingSceneE2E, WhileTheSettingsPopupIsOpenNothingPaintsAndTheScraperStays) {
  test::TempDir dir;
  Script s;
  open(s, 2);
  s.add(test::click("SyrupBtn", 1));
  s.add(test::click("settingPanelOpen"));
  paint(s, 8);
  for (int i = 0; i < 12; ++i) {
    const float y = 3.8f - 0.3f * static_cast<float>(i);
    s.add(R"({"cmd":"touch","finger":0,"phase":"began","world":[-2.9,)" + std::to_string(y) + "]}");
    s.add(R"({"cmd":"touch","finger":0,"phase":"moved","world":[1.9,)" + std::to_string(y) + "]}");
    s.add(R"({"cmd":"touch","finger":0,"phase":"ended","world":[1.9,)" + std::to_string(y) + "]}");
  }
  const int valueHeld = s.add(kValue);
  const int doneHeld = s.add(query("doneBtton"));
  s.add(test::click("settingPanelClose"));
  paint(s, 8);
  s.add(test::waitFrames(2));
  s.add(test::click("doneBtn"));
  s.add(test::wait(2.7f));
  s.add(test::click("settingPanelOpen"));
  s.add(test::press(3.91f, 0.9f));
  s.add(test::move(2.0f, 1.5f));
  s.add(test::move(0.0f, 2.0f));
  const int scraperHeld = s.add(query("ScraperDragable"));
  const int passHeld = s.add(query("Scrapers0"));
  s.add(test::release());
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(valueHeld), 100.0);
  EXPECT_FALSE(run.reply(doneHeld)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(run.loggedExactly("Next"), 1) << "painting works again once the popup is closed";
  expectAt(run.reply(scraperHeld), 3.91f, 0.9f, scraperHeld);
  EXPECT_FALSE(run.reply(passHeld).contains("clip"));
  EXPECT_TRUE(has(run.reply(scraperHeld), "RollMakingSceneDrag"));
}

TEST(RollMakingSceneE2E, AFruitWithoutPicturesIsOneErrorEachAndStaysPlayable) {
  test::TempDir dir;
  Script s;
  open(s, 7);
  const int sheet = s.add(query("MainCreamLayer"));
  test::syrupDone(s, 3);
  for (int k = 0; k < 5; ++k) test::scraperPass(s, 0.3f);
  const int next = s.add(query("NextBtn"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (const char* path : {"RollMaking/RollFullLayer/FinalMixingLayer7", "RollMaking/Rolls/ScraperLayer7", "RollMaking/Rolls/FinalRoll7"})
    EXPECT_EQ(run.logged(path, "error"), 1) << path;
  EXPECT_EQ(run.reply(sheet)["sprite"], "RollMaking/RollFullLayer/FinalMixingLayer0") << "the scene's own picture stays";
  EXPECT_TRUE(run.reply(next)["activeInHierarchy"].get<bool>()) << run.dump();
}

// The counter's bowl holds the fruit, and each finished roll shows the syrup chosen last,
// appearing with its own roll and not before.
TEST(RollMakingSceneE2E, EachRollShowsTheLastChosenSyrupWithItsRollAndTheBowlHoldsTheFruit) {
  const struct {
    int fruit, firstSyrup, syrup;
  } cases[] = {{0, 1, 0}, {3, 0, 2}, {4, 2, 3}, {5, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("fruit " + std::to_string(c.fruit) + " syrup " + std::to_string(c.syrup));
    test::TempDir dir;
    Script s;
    open(s, c.fruit);
    const int bowl = s.add(query("CounterDecor/FruitBowl"));
    s.add(test::click("SyrupBtn", c.firstSyrup));
    s.add(test::click("SyrupBtn", c.syrup));
    paint(s, 8);
    s.add(test::waitFrames(2));
    s.add(test::click("doneBtn"));
    s.add(test::wait(2.7f));
    const int beforePass = s.add(query("finalRolls0/RollSyrup"));
    s.add(test::drag("ScraperDragable", 0.0f, 2.0f, 0.3f));
    s.add(test::wait(1.5f));
    const int midPass = s.add(query("finalRolls0/RollSyrup"));
    s.add(test::wait(0.7f));
    const int rolled = s.add(query("finalRolls0/RollSyrup"));
    const int nextRoll = s.add(query("finalRolls1/RollSyrup"));
    for (int k = 1; k < 5; ++k) {
      s.add(test::drag("ScraperDragable", 0.0f, 2.0f, 0.3f));
      s.add(test::wait(2.2f));
    }
    int last[5];
    for (int k = 0; k < 5; ++k) last[k] = s.add(query("finalRolls" + std::to_string(k) + "/RollSyrup"));
    GameRun run(s.text(), dir.path());
    ASSERT_EQ(run.status(), 0) << run.dump();
    EXPECT_EQ(run.reply(bowl)["sprite"], "RollMaking/Counter/FruitBowl" + std::to_string(c.fruit));
    EXPECT_EQ(alpha(run.reply(beforePass)), 0.0f);
    EXPECT_EQ(alpha(run.reply(midPass)), 0.0f) << "the syrup waits for its roll";
    EXPECT_EQ(alpha(run.reply(rolled)), 1.0f);
    EXPECT_EQ(alpha(run.reply(nextRoll)), 0.0f) << "only this pass's roll";
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(run.reply(last[k])["sprite"], "RollMaking/Rolls/RollSyrup" + std::to_string(c.syrup)) << "roll " << k;
      EXPECT_EQ(alpha(run.reply(last[k])), 1.0f) << "roll " << k;
    }
    EXPECT_EQ(run.logged("", "error"), 0) << run.dump();
  }
}

TEST(RollMakingSceneE2E, ABowlWithoutAPictureIsOneErrorAndKeepsTheScenesBowl) {
  test::TempDir dir;
  Script s;
  open(s, 7);
  const int bowl = s.add(query("CounterDecor/FruitBowl"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.logged("RollMaking/Counter/FruitBowl7", "error"), 1);
  EXPECT_EQ(run.reply(bowl)["sprite"], "RollMaking/Counter/FruitBowl0");
}

TEST(RollMakingSceneE2E, TheLoadingScreenAfterMixingOpensRollMaking) {
  test::TempDir dir;
  Script s;
  s.add(R"({"cmd":"global","name":"SceneName","string":"RollMakingScene"})");
  s.add(test::load("LoadingScene"));
  const int reached = s.add(test::waitForScene("RollMakingScene", 8.0f));
  s.add(test::waitFrames(2));
  const int bottles = s.add(query("SyrupBottles0"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.error(reached), "") << run.dump();
  EXPECT_TRUE(run.reply(bottles)["interactable"].get<bool>());
  EXPECT_EQ(run.logged("", "error"), 0) << run.dump();
}

// A child mashing the scene: random taps, strokes, fingers and drags of the scraper never crash
// the game or print an error.
TEST(RollMakingSceneE2E, RandomInputNeverBreaksTheScene) {
  test::TempDir dir;
  Script s;
  open(s, 3);
  std::mt19937 rng(20261224);
  std::uniform_real_distribution<float> x(-5.0f, 5.0f), y(-9.0f, 9.0f);
  std::uniform_int_distribution<int> pick(0, 19);
  for (int i = 0; i < 500; ++i) {
    const int p = pick(rng);
    char point[64];
    std::snprintf(point, sizeof point, "[%.2f,%.2f]", x(rng), y(rng));
    if (p < 6) s.add(std::string(R"({"cmd":"tap","world":)") + point + "}");
    else if (p < 8) s.add(test::click("SyrupBtn", p % 4));
    else if (p < 10) s.add(std::string(R"({"cmd":"press","world":)") + point + "}");
    else if (p < 13) s.add(std::string(R"({"cmd":"move","world":)") + point + "}");
    else if (p < 14) s.add(test::release());
    else if (p < 16) s.add(std::string(R"({"cmd":"touch","finger":)") + std::to_string(p % 2) + R"(,"phase":"began","world":)" + point + "}");
    else if (p < 17) s.add(std::string(R"({"cmd":"touch","finger":)") + std::to_string(p % 2) + R"(,"phase":"moved","world":)" + point + "}");
    else if (p < 18) s.add(std::string(R"({"cmd":"touch","finger":)") + std::to_string(p % 2) + R"(,"phase":"ended","world":)" + point + "}");
    else s.add(std::string(R"({"cmd":"drag","object":"ScraperDragable","to":)") + point + R"(,"seconds":0.2})");
    s.add(test::wait(0.05f));
  }
  s.add(test::release());
  s.add(test::wait(3.0f));
  const int scene = s.add(test::scene());
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump().substr(0, 4000);
  EXPECT_EQ(run.logged("", "error"), 0) << run.dump().substr(0, 4000);
  EXPECT_FALSE(run.reply(scene).is_null());
}

// A syrup whose picture is missing paints a plain syrup colour; once done, the sheet shows that
// plain syrup too, not another syrup's waves.
TEST(RollMakingSceneE2E, AMissingSyrupPictureShowsThePlainSyrupItPaintedAfterDone) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const fs::path assets = dir.path() / "assets";
  fs::copy(RT_TEST_ASSETS, assets, fs::copy_options::recursive);
  fs::remove(assets / "sprites" / "RollMaking" / "Syrup" / "2.svg");
  setenv("RT_ASSETS", assets.c_str(), 1);
  Script s;
  open(s, 0);
  const int sheet = s.add(query("maskingSyrup"));
  test::syrupDone(s, 2);
  const fs::path shot = dir.path() / "done.png";
  s.add(R"({"cmd":"screenshot","path":")" + shot.string() + "\"}");
  GameRun run(s.text(), dir.path() / "data");
  unsetenv("RT_ASSETS");
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.logged("cannot read the syrup picture 'sprites/RollMaking/Syrup/2.svg'", "error"), 1) << run.dump();
  eng::Image im;
  ASSERT_TRUE(eng::decodePng(test::readBytes(shot), im));
  const json box = run.reply(sheet)["screenBox"];
  ASSERT_TRUE(box.is_array()) << run.reply(sheet);
  // The inner part of the sheet, clear of its rounded edge: the plain syrup colour but where the
  // dotted lines of the rolls cross it (the other syrup's waves matched at none of the points).
  int plain = 0, points = 0;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      const int px = static_cast<int>(box[0].get<float>() + box[2].get<float>() * (0.2f + 0.1f * i));
      const int py = static_cast<int>(box[1].get<float>() + box[3].get<float>() * (0.2f + 0.1f * j));
      const uint8_t* c = &im.rgba[(static_cast<size_t>(py) * im.width + px) * 4];
      ++points;
      plain += std::abs(c[0] - 0x9C) < 8 && std::abs(c[1] - 0x5B) < 8 && std::abs(c[2] - 0x34) < 8;
    }
  EXPECT_GE(plain, points * 3 / 4) << plain << " of " << points;
}

}  // namespace
