// The mixing scene played through the real game for every fruit: the lid,
// each tool let go beside the plate once and then dropped, the stirring, the
// celebrations, the next button, and the popup freezing the chain.
#include <gtest/gtest.h>

#include "support/DessertSteps.h"
#include "support/GameRun.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::query;
using test::Script;


bool has(const json& q, const char* component) {
  for (const auto& c : q["components"])
    if (c == component) return true;
  return false;
}

void expectNear(const json& v, float x, float y, int line) {
  EXPECT_NEAR(v[0].get<float>(), x, 1e-3f) << "line " << line;
  EXPECT_NEAR(v[1].get<float>(), y, 1e-3f) << "line " << line;
}


// Lets a tool go beside the plate, then reads where it went and the hint shown.
struct Release {
  int tool = 0;
  int hint = 0;
};
Release releaseOutside(Script& s, const std::string& tool, const char* hintObject = "HandPointingObj") {
  s.add(test::drag(tool, 4.5f, -4.0f, 0.5f));
  return {s.add(query(tool)), s.add(query(hintObject))};
}

class MixingSceneEveryFruit : public ::testing::TestWithParam<int> {};

TEST_P(MixingSceneEveryFruit, PlaysFromTheLidThroughStirringToTheNextScene) {
  const int fruit = GetParam();
  const std::string fruits = "Fruits" + std::to_string(fruit);
  const std::string flavour = test::kFlavourBottle[fruit];
  test::TempDir dir;
  Script s;
  // A player who reaches the mixing scene has accepted the privacy notice: adverts are allowed.
  s.add(test::setPref("Privacy", 1));
  s.add(test::setGlobal("SelectFlavourNumber", fruit));
  s.add(test::load("MixingScene"));
  s.add(test::waitFrames(2));
  const int nextAtStart = s.add(query("NextBtn"));
  s.add(test::wait(1.8f));
  const int lidWaiting = s.add(query("MilkBottleLid"));
  const int lidHint = s.add(query("HandPointingObj"));
  s.add(test::tap("MilkBottleLid"));
  s.add(test::tap("MilkBottleLid"));  // gone: a second tap changes nothing
  s.add(test::wait(0.6f));
  const int milkWaiting = s.add(query("MilkBottle"));
  const Release milk = releaseOutside(s, "MilkBottle");
  test::pourMilk(s);
  const int milkDropped = s.add(query("MilkBottle"));
  s.add(test::wait(3.5f));
  const int milkLayer = s.add(query("MilkLayer"));
  s.add(test::wait(3.0f));
  const int sugarWaiting = s.add(query("SugarBowl"));
  const Release sugar = releaseOutside(s, "SugarBowl");
  const int heapHome = s.add(query("SugarHeap"));
  test::pourSugar(s);
  const int heapDropped = s.add(query("SugarHeap"));
  const int frontDropped = s.add(query("SugarBowlFront"));
  s.add(test::wait(5.0f));
  const int heap = s.add(query("SugarHeap"));
  const int sugarLayer = s.add(query("SugarLayer"));
  const Release bowl = releaseOutside(s, fruits);
  test::pourFruits(s, fruit);
  s.add(test::wait(4.0f));
  const int tray = s.add(query("TrayItems"));
  const Release bottle = releaseOutside(s, flavour);
  test::pourFlavour(s, fruit);
  s.add(test::wait(7.0f));
  const int flavourLayer = s.add(query("FlavourLayer"));
  const int bottleHome = s.add(query(flavour));
  const int shelf = s.add(query("SideShelf"));
  const int scraperWaiting = s.add(query("Scraper"));
  s.add(test::drag("Scraper", 3.5f, -3.0f, 0.5f));
  const int scraperHome = s.add(query("Scraper"));
  test::holdScraper(s);
  const int scraperHeld = s.add(query("Scraper"));
  const int scraperHint = s.add(query("HandPointingObj"));
  test::stir(s, 40);
  const int bladeBefore = s.add(query("ScraperLayer"));
  for (int i = 0; i < 30; ++i) s.add(test::move(0.8f, -1.8f));  // held still
  const int bladeStill = s.add(query("ScraperLayer"));
  test::stir(s, 460);
  s.add(test::release());
  const int finalLayer = s.add(query("FinalLayer"));
  s.add(test::wait(1.0f));
  const int scraperGone = s.add(query("Scraper"));
  const int nextShown = s.add(query("NextBtn"));
  s.add(test::click("NextBtnPress"));
  const int locked = s.add(query("NextBtn"));
  const int switched = s.add(test::waitForScene("LoadingScene", 2.0f));
  const int target = s.add(test::global("SceneName"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();

  EXPECT_FALSE(run.reply(nextAtStart)["activeInHierarchy"].get<bool>());
  EXPECT_TRUE(has(run.reply(lidWaiting), "MilkBottleLid"));
  EXPECT_EQ(run.reply(lidHint)["clip"], "HandPointingAnim");
  EXPECT_TRUE(has(run.reply(milkWaiting), "MixingSceneDrag"));
  expectNear(run.reply(milk.tool)["localPosition"], -0.93f, 1.47f, milk.tool);
  EXPECT_EQ(run.reply(milk.tool)["sortingOrder"], 12);
  EXPECT_EQ(run.reply(milk.hint)["clip"], "HandPointingForMilk");
  EXPECT_FALSE(has(run.reply(milkDropped), "MixingSceneDrag"));
  EXPECT_FALSE(has(run.reply(milkDropped), "BoxCollider2D"));
  expectNear(run.reply(milkLayer)["scale"], 1.0f, 1.0f, milkLayer);

  EXPECT_TRUE(has(run.reply(sugarWaiting), "MixingSceneDrag"));
  expectNear(run.reply(sugar.tool)["localPosition"], -0.87f, 0.91f, sugar.tool);
  EXPECT_EQ(run.reply(sugar.hint)["clip"], "HandPointingForSugar");
  EXPECT_EQ(run.reply(heapHome)["sortingOrder"], 13);
  EXPECT_EQ(run.reply(heapDropped)["sortingOrder"], 17);
  EXPECT_EQ(run.reply(frontDropped)["sortingOrder"], 19);
  EXPECT_NEAR(run.reply(heap)["scale"][1].get<float>(), 0.0f, 1e-4f);
  expectNear(run.reply(sugarLayer)["scale"], 1.0f, 1.0f, sugarLayer);

  expectNear(run.reply(bowl.tool)["localPosition"], -0.87f, 0.91f, bowl.tool);
  EXPECT_EQ(run.reply(bowl.hint)["clip"], "HandPointingForFruits");
  // Every piece ends on the tray, after the three layers; the grape bowl holds one more.
  const size_t pieces = fruit == 4 ? 6 : 5;
  EXPECT_EQ(run.reply(tray)["children"].size(), 3 + pieces);
  EXPECT_EQ(run.loggedExactly("Child Count is " + std::to_string(pieces + 1)), 1);

  expectNear(run.reply(bottle.tool)["localPosition"], -0.87f, 1.33f, bottle.tool);
  EXPECT_EQ(run.reply(bottle.hint)["clip"], "HandPointingForFlavour");
  expectNear(run.reply(flavourLayer)["scale"], 1.0f, 1.0f, flavourLayer);
  EXPECT_EQ(run.reply(flavourLayer)["sprite"], "MixingScene/" + flavour.substr(0, flavour.size() - 12) + "FlavourLayer");
  expectNear(run.reply(bottleHome)["localPosition"], -0.87f, 1.33f, bottleHome);
  expectNear(run.reply(shelf)["position"], 8.53f, 1.81f, shelf);

  EXPECT_TRUE(has(run.reply(scraperWaiting), "MixingSceneDrag"));
  EXPECT_EQ(run.reply(scraperWaiting)["clip"], "ScraperAnimation");
  expectNear(run.reply(scraperHome)["position"], 4.19f, -1.13f, scraperHome);
  EXPECT_EQ(run.reply(scraperHome)["clip"], "ScraperAnimation");
  EXPECT_EQ(run.reply(scraperHeld)["clip"], "ScraperAnimationIdel");
  EXPECT_EQ(run.reply(scraperHint)["clip"], "HandPointingForScraper");
  const float before = run.reply(bladeBefore)["color"][3].get<float>();
  EXPECT_GT(before, 0.1f);
  EXPECT_LE(run.reply(bladeStill)["color"][3].get<float>(), before + 0.0081f);
  EXPECT_GE(run.reply(finalLayer)["scale"][0].get<float>(), 1.0f);
  EXPECT_FALSE(has(run.reply(scraperGone), "MixingSceneDrag"));
  expectNear(run.reply(scraperGone)["position"], 8.75f, -0.61f, scraperGone);
  EXPECT_TRUE(run.reply(nextShown)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(run.reply(locked)["interactable"], false);
  EXPECT_EQ(run.error(switched), "");
  EXPECT_EQ(run.reply(target), "RollMakingScene");

  // Vibration is on after the first start: milk, sugar, flavour and the scraper's two; never the fruit's.
  EXPECT_EQ(run.services("device", "vibrate"), 5);
  EXPECT_EQ(run.loggedExactly("Next Scene"), 1);
  EXPECT_EQ(run.services("rating", "logEvent"), 1);
  EXPECT_EQ(run.services("ads", "hideBanner"), 1);
}

INSTANTIATE_TEST_SUITE_P(MixingSceneE2E, MixingSceneEveryFruit, ::testing::Range(0, 6), test::FruitParamName());

TEST(MixingSceneE2E, HandPointerHintsWhileStirringAndHidesOnceTheMixIsDone) {
  test::TempDir dir;
  Script s;
  s.add(test::load("MixingScene"));
  s.add(test::wait(1.8f));
  s.add(test::tap("MilkBottleLid"));
  s.add(test::wait(0.6f));
  test::pourMilk(s);
  s.add(test::wait(6.5f));
  test::pourSugar(s);
  s.add(test::wait(5.0f));
  test::pourFruits(s, 0);
  s.add(test::wait(4.0f));
  test::pourFlavour(s, 0);
  s.add(test::wait(7.0f));
  test::holdScraper(s);
  stir(s, 40);
  const int hinting = s.add(query("HandPointingObj"));
  const int handHinting = s.add(query("HandSprite"));
  stir(s, 460);
  const int stirred = s.add(query("FinalLayer"));
  const int hidden = s.add(query("HandPointingObj"));
  s.add(test::wait(1.0f));
  const int handHidden = s.add(query("HandSprite"));
  s.add(test::release());
  s.add(test::wait(1.0f));
  const int released = s.add(query("HandSprite"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(hinting)["clip"], "HandPointingForScraper");
  EXPECT_GT(run.reply(handHinting)["color"][3].get<float>(), 0.5f);
  ASSERT_GE(run.reply(stirred)["scale"][0].get<float>(), 1.0f);
  EXPECT_EQ(run.reply(hidden)["clip"], "HandPointingIdelAnim");
  EXPECT_EQ(run.reply(handHidden)["color"][3].get<float>(), 0.0f);
  EXPECT_EQ(run.reply(released)["color"][3].get<float>(), 0.0f);
}

TEST(MixingSceneE2E, OpenPopupFreezesTheChainAndTheLidAndBottleIgnoreThePointer) {
  test::TempDir dir;
  Script s;
  s.add(test::load("MixingScene"));
  s.add(test::wait(1.0f));
  s.add(test::click("settingPanelOpen"));
  const int shelfFrozen = s.add(query("SideShelf"));
  s.add(test::wait(2.0f));
  const int shelfStill = s.add(query("SideShelf"));
  s.add(test::click("settingPanelClose"));
  s.add(test::wait(1.0f));
  s.add(test::click("settingPanelOpen"));
  s.add(test::tap("MilkBottleLid"));
  const int lidIgnored = s.add(query("MilkBottleLid"));
  s.add(test::click("settingPanelClose"));
  s.add(test::tap("MilkBottleLid"));
  s.add(test::wait(0.6f));
  s.add(test::click("settingPanelOpen"));
  test::pourMilk(s);
  const int frozen = s.add(query("MilkBottle"));
  s.add(test::click("settingPanelClose"));
  test::pourMilk(s);
  s.add(test::click("settingPanelOpen"));
  const int pouring = s.add(query("MilkBottle"));
  s.add(test::wait(5.0f));
  const int still = s.add(query("MilkBottle"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_GT(run.reply(shelfFrozen)["position"][0].get<float>(), 2.6f);  // still on its way in
  EXPECT_EQ(run.reply(shelfStill)["position"], run.reply(shelfFrozen)["position"]);
  EXPECT_TRUE(has(run.reply(lidIgnored), "MilkBottleLid"));
  expectNear(run.reply(lidIgnored)["localPosition"], 0.181f, 1.27f, lidIgnored);
  expectNear(run.reply(frozen)["localPosition"], -0.93f, 1.47f, frozen);
  EXPECT_TRUE(has(run.reply(frozen), "MixingSceneDrag"));
  EXPECT_FALSE(has(run.reply(pouring), "MixingSceneDrag"));
  EXPECT_EQ(run.reply(still)["localRotation"], run.reply(pouring)["localRotation"]);
  expectNear(run.reply(still)["localPosition"], -5.56f, -1.42f, still);
}

}  // namespace
