// The final decoration in process: every row of the categories table reaches
// its panel, buttons, renderers and cup clip through the scene file; numbers
// outside the table are refused; a missing item picture is one error and the
// scene plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/motion/Animation.h"
#include "platform/render/SpriteAsset.h"
#include "platform/res/Assets.h"
#include "scenes/FinalDecorationScene.h"
#include "support/GameRun.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using game::FinalDecorationScene;
using game::kToppingCategories;

class FinalDecoration : public ::testing::Test {
 protected:
  void load() {
    ASSERT_TRUE(e->scenes.loadNow("FinalDecorationScene"));
    e.frames(2);
    scene = e->world.findComponent<FinalDecorationScene>().get();
    ASSERT_NE(scene, nullptr);
  }
  bool active(const char* name) {
    const eng::GameObject* o = e->world.find(name);
    return o && o->activeInHierarchy();
  }
  int errors() const {
    int n = 0;
    for (const auto& l : e.lines()) n += l.rfind("error: ", 0) == 0;
    return n;
  }
  static std::string spriteOf(const eng::Ref<eng::SpriteRenderer>& r) {
    return r && r->sprite() ? r->sprite()->path : "";
  }
  std::string clipOf(const eng::Ref<eng::Button>& b) { return b->gameObject().get<eng::Animation>()->currentClip(); }

  test::TestEngine e;
  FinalDecorationScene* scene = nullptr;
};

TEST_F(FinalDecoration, EveryCategoryOpensItsPanelAndBringsItsItemDownOntoTheCup) {
  load();
  const int before = errors();
  for (size_t c = 0; c < kToppingCategories.size(); ++c) {
    const auto& row = kToppingCategories[c];
    SCOPED_TRACE(std::string(row.itemHandler));
    const auto& t = scene->toppings[c];
    ASSERT_EQ(t.buttons.size(), 6u) << "at least six items a category";
    scene->DecorationButton(static_cast<int>(c));
    EXPECT_FALSE(active("sideBarPanal"));
    EXPECT_TRUE(active("DoneBtn"));
    EXPECT_FALSE(active("FinalDoneButton"));
    for (size_t p = 0; p < scene->SubSelectionPanal.size(); ++p)
      EXPECT_EQ(scene->SubSelectionPanal[p]->activeInHierarchy(), p == c) << "panel " << p;
    for (const auto& b : t.buttons) EXPECT_EQ(clipOf(b), "FinalSubAnim");

    ASSERT_TRUE(scene->callHandler(row.itemHandler, 2));
    const std::string picture = std::string(row.spritePrefix) + "2";
    EXPECT_EQ(t.chosen, 2);
    EXPECT_EQ(spriteOf(t.atPress), picture);
    EXPECT_EQ(scene->CupAnimation->currentClip(), row.cupClip);
    for (size_t i = 0; i < t.buttons.size(); ++i) {
      EXPECT_FALSE(t.buttons[i]->enabled()) << "item " << i;
      EXPECT_EQ(t.buttons[i]->interactable(), i != 2) << "item " << i;
      EXPECT_EQ(clipOf(t.buttons[i]), i == 2 ? "FinalSubIdelAnim" : "FinalSubAnim") << "item " << i;
    }
    e.seconds(0.6f);  // past the landing, before the release
    EXPECT_EQ(spriteOf(t.atLanding), picture);
    EXPECT_EQ(t.atLanding->color().a, 1.0f);
    EXPECT_FALSE(t.buttons[0]->enabled());
    e.seconds(0.5f);
    for (const auto& b : t.buttons) EXPECT_TRUE(b->enabled());

    scene->DoneBtnPress();
    EXPECT_TRUE(active("sideBarPanal"));
    EXPECT_TRUE(active("FinalDoneButton"));
    EXPECT_FALSE(active("DoneBtn"));
    EXPECT_FALSE(scene->SubSelectionPanal[c]->activeInHierarchy());
  }
  EXPECT_EQ(errors(), before) << "every item picture and clip exists";
}

TEST_F(FinalDecoration, NumbersOutsideTheTablesAreRefusedWithAnError) {
  load();
  const int before = errors();
  for (int deco : {-1, 6}) scene->DecorationButton(deco);
  EXPECT_EQ(errors(), before + 2);
  EXPECT_TRUE(active("sideBarPanal")) << "a refused category leaves the side bar open";
  EXPECT_FALSE(active("DoneBtn"));
  EXPECT_TRUE(e.logged("DecorationButton(6) refused"));

  for (int item : {-1, 6}) scene->callHandler("CandiesBtn", item);
  EXPECT_EQ(errors(), before + 4);
  EXPECT_TRUE(e.logged("CandiesBtn(6) refused"));
  EXPECT_EQ(scene->toppings[0].chosen, 0);
  EXPECT_EQ(scene->toppings[0].atPress->sprite(), nullptr);
  EXPECT_TRUE(scene->CupAnimation->currentClip().empty());
  for (const auto& b : scene->toppings[0].buttons) EXPECT_TRUE(b->enabled());
}

TEST_F(FinalDecoration, AMissingItemPictureIsOneErrorAndTheCategoryStillWorks) {
  // The game's assets with one candy picture taken away.
  test::TempDir root;
  const fs::path assets = RT_TEST_ASSETS, candies = "sprites/FinalDecorationScene/BowlItems/CandiesOnBowl";
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    const fs::path rel = fs::relative(entry.path(), assets);
    if (entry.is_directory()) fs::create_directories(root.path() / rel);
    else if (rel != candies / "3.svg") fs::create_symlink(entry.path(), root.path() / rel);
  }
  eng::Assets::setRoot(root.path().string());
  load();
  const int before = errors();
  scene->DecorationButton(0);
  ASSERT_TRUE(scene->callHandler("CandiesBtn", 3));
  EXPECT_EQ(errors(), before + 1);
  EXPECT_TRUE(e.logged("CandiesOnBowl/3"));
  e.seconds(1.1f);
  EXPECT_EQ(errors(), before + 1) << "the landing does not report it again";
  for (const auto& b : scene->toppings[0].buttons) EXPECT_TRUE(b->enabled());
  ASSERT_TRUE(scene->callHandler("CandiesBtn", 4));
  e.seconds(1.1f);
  EXPECT_EQ(spriteOf(scene->toppings[0].atLanding), "FinalDecorationScene/BowlItems/CandiesOnBowl/4");
  scene->DoneBtnPress();
  scene->FinalDoneButtonPress();
  EXPECT_FALSE(active("UiPanel"));
  eng::Assets::setRoot(RT_TEST_ASSETS);
}

}  // namespace

TEST_F(FinalDecoration, AnItemOfAnotherCategoryDuringAFallLandsTheFirstAndReleasesItsButtons) {
  // The cup plays one clip at a time: a second category's clip replaces the first before its events.
  load();
  scene->DecorationButton(0);
  ASSERT_TRUE(scene->callHandler("CandiesBtn", 1));
  e.seconds(0.2f);
  scene->DoneBtnPress();
  scene->DecorationButton(1);
  ASSERT_TRUE(scene->callHandler("FruitsBtn", 3));
  EXPECT_EQ(spriteOf(scene->toppings[0].atLanding), "FinalDecorationScene/BowlItems/CandiesOnBowl/1");
  for (const auto& b : scene->toppings[0].buttons) EXPECT_TRUE(b->enabled());
  EXPECT_EQ(scene->CupAnimation->currentClip(), "CupFruitAnim");
  e.seconds(1.1f);
  EXPECT_EQ(spriteOf(scene->toppings[1].atLanding), "FinalDecorationScene/BowlItems/FruitsOnBowl/3");
  for (const auto& b : scene->toppings[1].buttons) EXPECT_TRUE(b->enabled());
}
