// The three members of the catching family, in process: the basket's clamp
// and rest, what each tag does to the bar, where a caught thing sits, a catch
// during the bar's tween, and the removal of missed fruit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "minigames/CatchGame.h"
#include "minigames/CatchGenerate.h"
#include "platform/motion/Animation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIImage.h"
#include "support/TestEngine.h"

namespace {

// One game of the family as the tests need it. The controller is found by its object's name, which
// is not always the scene's: PineAppleMiniGame has PineMiniGame. An empty messy name makes the
// tests skip their messy steps.
struct Member {
  const char* scene;
  const char* controller;
  float maxWidth;
  const char* good;   // a template with the adding tag
  const char* messy;  // a template with the subtracting tag, or ""
  bool inner;         // "Inner" at every contact
};

const Member kMembers[] = {
    {"AppleMiniGame", "AppleMiniGame", 3.6f, "Apple", "", false},
    {"FruitMiniGame", "FruitMiniGame", 3.6f, "FruitOrange", "FruitMessyShoe", false},
    {"PineAppleMiniGame", "PineMiniGame", 3.0f, "Pineapple", "PineMessyStone", true},
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.scene; }

// Each test gets its own engine and calls play() first. Until then controller and basket are null,
// and drop() reads the basket's position.
class CatchMembers : public ::testing::TestWithParam<Member> {
 protected:
  /// Loads the scene and presses OK once the hint shows.
  void play() {
    ASSERT_TRUE(e->scenes.loadNow(GetParam().scene));
    e.seconds(0.6f);
    controller = e->world.find(GetParam().controller);
    ASSERT_NE(controller, nullptr);
    // The handler is called by name on every component, so the fixture need not know the
    // controller's type, which differs from game to game.
    for (auto& c : controller->components()) c->callHandler("OkBtn", 0);
    basket = e->world.find("Basket");
    ASSERT_NE(basket, nullptr);
  }
  eng::Vec2 screen(eng::Vec2 world) { return e->mainCamera()->worldToScreen(world); }
  float fill() { return e->world.find("FillingBar")->get<eng::UIImage>()->fillAmount(); }
  /// Drops a template just above the catching zone.
  void drop(const char* prefab) {
    // Placed relative to the basket, so the drop lands in it wherever it stands.
    ASSERT_NE(e->scenes.instantiate(prefab, nullptr, {basket->position().x, basket->position().y + 1.2f}), nullptr);
  }

  test::TestEngine e;
  eng::GameObject* controller = nullptr;
  eng::GameObject* basket = nullptr;
};

TEST_P(CatchMembers, BasketFollowsTheFingerWithinItsClampAndRestsFrozenOnRelease) {
  play();
  const Member& m = GetParam();
  // x = 9 lies beyond every clamp, so the basket must stop at 3.6 or 3.0. The finger's y is not
  // followed: the basket stays at -3.29.
  e->input.pointerDown(screen({9, 0}));
  e.frames(2);
  EXPECT_FLOAT_EQ(basket->position().x, m.maxWidth);
  EXPECT_FLOAT_EQ(basket->position().y, -3.29f);
  e->input.pointerMove(screen({-1.25f, 5}));
  e.frames(2);
  EXPECT_NEAR(basket->position().x, -1.25f, 1e-4);
  e->input.pointerMove(screen({-9, 0}));
  e.frames(2);
  EXPECT_FLOAT_EQ(basket->position().x, -m.maxWidth);
  auto* rb = basket->get<eng::Rigidbody2D>();
  // While the finger is down only x is free, so the body can slide but neither fall nor tip.
  EXPECT_FALSE(rb->freezePositionX());
  EXPECT_TRUE(rb->freezePositionY());
  EXPECT_TRUE(rb->freezeRotation());
  e->input.pointerUp(screen({-9, 0}));
  e.frames(2);
  EXPECT_TRUE(rb->freezePositionX() && rb->freezePositionY() && rb->freezeRotation());
  EXPECT_EQ(rb->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(basket->position().x, -m.maxWidth);
  EXPECT_TRUE(e.logged("info: Nexts"));
}

TEST_P(CatchMembers, MessOnAnEmptyBarLeavesItEmptyAndTheNextGoodCatchAddsAStep) {
  play();
  const Member& m = GetParam();
  if (*m.messy) {
    drop(m.messy);
    e.seconds(0.4f);
    // The bar stops at 0 and does not go to -0.1.
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_EQ(basket->find(m.messy) != nullptr, true) << "a messy catch rides in the basket too";
  }
  drop(m.good);
  e.seconds(0.4f);
  // A full step shows that the mess left no debt: a hidden -0.1 would have brought this catch back
  // to 0.
  EXPECT_NEAR(fill(), 0.1f, 1e-5);
  EXPECT_NE(basket->find(m.good), nullptr);
  // A caught thing loses its rigid body and from then on rides as a child of the basket.
  EXPECT_EQ(basket->find(m.good)->get<eng::Rigidbody2D>(), nullptr);
  EXPECT_EQ(basket->get<eng::Animation>()->currentClip(), "BasketAnim");
  EXPECT_EQ(e.logged("info: Inner"), m.inner);
  EXPECT_TRUE(e.logged("info: Basket"));
}

// Whatever grazes the zone across the basket's mouth is caught, and then sits
// upright inside the mouth, its body's bottom on the zone's bottom.
TEST_P(CatchMembers, ACatchGrazingTheZonesEndSitsInsideTheBasketsMouth) {
  play();
  const Member& m = GetParam();
  eng::GameObject* zone = basket->find("FruitsCollect");
  ASSERT_NE(zone, nullptr);
  const auto* box = zone->get<eng::BoxCollider2D>();
  const eng::Vec2 half = box->size() * 0.5f;
  struct Case {
    const char* prefab;
    float side;
    float turned;
  } const cases[] = {{m.good, -1, 0}, {m.good, 1, 40}, {m.messy, 1, -25}};
  // The expected bar runs 0.1, 0.2, 0.1 over the three cases. Where there is no messy template the
  // third is skipped and it ends at 0.2.
  float expected = 0.0f;
  for (const Case& c : cases) {
    if (!*c.prefab) continue;
    SCOPED_TRACE(std::string(c.prefab) + (c.side < 0 ? " on the left" : " on the right"));
    const eng::Vec2 mouth = zone->transformPoint(box->offset());
    eng::GameObject* thing = e->scenes.instantiate(c.prefab, nullptr, mouth);
    ASSERT_NE(thing, nullptr);
    const eng::Collider2D::Outline body = thing->get<eng::Collider2D>()->outline();
    // The outline's radius is in the thing's own units, so its scale is applied to get the size in
    // the world.
    const float r = body.radius * thing->lossyScale().x;
    // Its body's centre 0.6 radii beyond the zone's end, 1.2 above it.
    thing->setRotation(c.turned);
    // Taken after the turn, because the offset from the object's origin to its body turns with it.
    // Subtracting it below puts the body's centre, not the origin, at the chosen point.
    const eng::Vec2 toBody = thing->transformPoint(body.center) - thing->position();
    // With its centre 0.6 r past the end, a circle of radius r still overlaps the zone by 0.4 r,
    // which makes it a graze.
    thing->setPosition(mouth + eng::Vec2{c.side * (half.x + 0.6f * r), 1.2f} - toBody);
    // Stops at the frame of the catch, or gives up after 60 frames and lets the assertion below
    // report it.
    for (int i = 0; i < 60 && thing->parent() != basket; ++i) e.frames(1);
    ASSERT_EQ(thing->parent(), basket) << "a graze is a catch";
    expected = c.prefab == m.good ? expected + 0.1f : std::max(expected - 0.1f, 0.0f);
    e.seconds(0.4f);  // the bar's tween and the basket's squash are over
    EXPECT_NEAR(fill(), expected, 1e-5);
    EXPECT_EQ(thing->rotation(), 0.0f);
    // Measured in the zone's own space, so the basket's place and scale do not enter into the
    // comparison.
    const eng::Vec2 centre = zone->inverseTransformPoint(thing->transformPoint(body.center));
    // The centre may lie at most half.x - r from the middle, which keeps the whole circle within
    // the zone's width.
    EXPECT_LE(std::abs(centre.x - box->offset().x), half.x - r + 1e-4f) << "inside the mouth";
    EXPECT_NEAR(centre.y - r, box->offset().y - half.y, 1e-4f) << "resting on the zone's bottom";
  }
}

TEST_P(CatchMembers, ASecondCatchDuringTheTweenStepsFromTheHalfFilledBar) {
  play();
  drop(GetParam().good);
  e.frames(1);
  // Steps one frame at a time until the bar first moves, so the 0.1 s below is counted from the
  // start of the tween and not from the drop.
  for (int i = 0; i < 12 && fill() == 0.0f; ++i) e.frames(1);
  e.seconds(0.1f);  // half-way through the 0.2 s tween
  const float mid = fill();
  ASSERT_GT(mid, 0.02f);
  ASSERT_LT(mid, 0.08f);
  drop(GetParam().good);
  e.seconds(0.5f);
  // The second step starts from the bar as it stands: caught at 0.05, it would end at 0.15.
  // Starting from the first step's goal would give 0.2, and a lost second catch no more than 0.1.
  EXPECT_GT(fill(), 0.1f);
  EXPECT_LT(fill(), 0.19f);
}

INSTANTIATE_TEST_SUITE_P(Family, CatchMembers, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& p) { return std::string(p.param.scene); });

TEST(CatchFamily, AFruitBelowTheBoundIsForgottenAndDestroyed) {
  test::TestEngine e;
  ASSERT_TRUE(e->scenes.loadNow("AppleMiniGame"));
  e.seconds(0.6f);
  auto* game = e->world.find("AppleMiniGame")->get<game::AppleMiniGame>();
  auto* spawner = e->world.find("AppleGenerate")->get<game::AppleGenerate>();
  // Spawning is called directly, so the test does not depend on the spawner's timer. The same call
  // must add nothing before OK and one fruit after it.
  spawner->spawn();
  EXPECT_TRUE(game->allFruits.empty()) << "nothing falls during the hint";
  game->OkBtn();
  spawner->spawn();
  ASSERT_EQ(game->allFruits.size(), 1u);
  eng::GameObject* fruit = game->allFruits[0].get();
  fruit->setPosition({fruit->position().x, -18.9f});
  fruit->get<eng::Rigidbody2D>()->setVelocity({0, -3});
  // At 3 units a second one frame moves the fruit about 0.05, to -18.95, which is still above the
  // bound. Ten more take it past -19.4, where it must be gone.
  e.frames(1);
  EXPECT_NE(game->allFruits[0].get(), nullptr);
  e.frames(10);
  EXPECT_TRUE(game->allFruits.empty());
  // An empty list alone could mean that the fruit was only forgotten, so the world is searched by
  // tag as well.
  EXPECT_EQ(e->world.findAllByTag("Apple").size(), 0u);
}

}  // namespace
