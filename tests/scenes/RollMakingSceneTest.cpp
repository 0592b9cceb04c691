// The roll-making scene in process: the rolling area's strict borders, the canvas switched off
// until a syrup is chosen, a syrup number outside the bottles, and a syrup whose picture cannot be read.
#include <gtest/gtest.h>

#include "canvas/Masking.h"
#include "canvas/MaskingHandler.h"
#include "platform/render/MeshQuad.h"
#include "platform/scene/GameObject.h"
#include "scenes/RollMakingScene.h"
#include "scenes/RollMakingSceneDrag.h"
#include "support/TestEngine.h"

namespace {

using eng::Vec2;

TEST(RollMakingSceneDrag, RollingAreaBordersAreNotInside) {
  struct Case {
    Vec2 p;
    bool inside;
  };
  const Case cases[] = {
      {{0.0f, 2.0f}, true},    {{2.13f, 2.0f}, false},  {{2.12f, 2.0f}, true},   {{-3.13f, 2.0f}, false},
      {{-3.12f, 2.0f}, true},  {{0.0f, -0.25f}, false}, {{0.0f, -0.24f}, true},  {{0.0f, 4.29f}, false},
      {{0.0f, 4.28f}, true},   {{3.91f, 0.9f}, false},  {{5.0f, 5.0f}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::RollMakingSceneDrag::inRollingArea(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

// The real scene file, loaded and started.
struct Scene {
  test::TestEngine e;
  game::RollMakingScene* scene = nullptr;
  game::Masking* canvas = nullptr;
  game::MaskingHandler* handler = nullptr;

  Scene() {
    EXPECT_TRUE(e->scenes.loadNow("RollMakingScene"));
    e.frames(2);
    scene = e->world.findComponent<game::RollMakingScene>().get();
    eng::GameObject* c = scene ? scene->maskingSyrup.get() : nullptr;
    canvas = c ? c->get<game::Masking>() : nullptr;
    handler = c ? c->get<game::MaskingHandler>() : nullptr;
  }
};

TEST(RollMakingScene, TheCanvasTakesNoStrokeAndNoRayUntilASyrupIsChosen) {
  Scene s;
  ASSERT_TRUE(s.scene && s.canvas);
  auto* quad = s.scene->maskingSyrup->get<eng::MeshQuad>();
  ASSERT_NE(quad, nullptr);
  EXPECT_TRUE(s.canvas->stopTouch);
  EXPECT_FALSE(quad->colliderEnabled());
  s.scene->SyrupBtn(2);
  EXPECT_FALSE(s.canvas->stopTouch);
  EXPECT_TRUE(quad->colliderEnabled());
  EXPECT_EQ(s.handler->value, 100.0f);
}

TEST(RollMakingScene, ASyrupNumberOutsideTheBottlesIsRefusedWithAnError) {
  for (const int syrup : {-1, 4, 1000}) {
    SCOPED_TRACE(syrup);
    Scene s;
    ASSERT_TRUE(s.scene && s.canvas && s.handler);
    s.handler->value = 42.0f;
    s.scene->SyrupBtn(syrup);
    s.e.frames(1);
    EXPECT_TRUE(s.e.logged("RollMakingScene: syrup " + std::to_string(syrup) + " has no bottle"));
    EXPECT_TRUE(s.canvas->stopTouch) << "painting stays off";
    EXPECT_FALSE(s.scene->maskingComplete);
    EXPECT_EQ(s.handler->value, 42.0f);
  }
}

TEST(RollMakingScene, ASyrupPictureThatCannotBeReadIsOneErrorAndAPlainSyrup) {
  Scene s;
  ASSERT_TRUE(s.scene && s.canvas);
  // A fifth bottle, whose picture "RollMaking/Syrup/4" does not exist.
  s.scene->SyrupBottles.push_back(s.scene->SyrupBottles[0]);
  s.scene->SyrupBtn(4);
  s.scene->SyrupBtn(0);
  s.scene->SyrupBtn(4);
  s.e.frames(1);
  int errors = 0;
  for (const auto& line : s.e.lines()) errors += line.find("RollMaking/Syrup/4") != std::string::npos;
  EXPECT_EQ(errors, 1) << "one error, read once per visit";
  EXPECT_TRUE(s.e.logged("cannot read the syrup picture 'sprites/RollMaking/Syrup/4.svg'"));
  EXPECT_EQ(s.scene->Syrup->sprite(), nullptr) << "no other syrup's picture: done keeps the plain one painted";
  EXPECT_FALSE(s.canvas->stopTouch);
  EXPECT_TRUE(s.scene->maskingComplete);
  EXPECT_EQ(s.canvas->texWidth, 520);
  EXPECT_EQ(s.canvas->texHeight, 440);
  EXPECT_TRUE(s.canvas->usingClearingImage);
}

}  // namespace
