// The cream bottle's drag: the strict borders of the area over the cup, the
// drop tested on the local position while home is a world position, a bottle
// by another name, and the popup.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/CupDecorationScene.h"
#include "scenes/CupDecorationSceneDrag.h"
#include "shell/GameManager.h"
#include "support/TestEngine.h"

namespace {

using eng::Vec2;

TEST(CupDecorationSceneDrag, DropAreaBordersAreNotInside) {
  struct Case {
    Vec2 local;
    bool inside;
  };
  const Case cases[] = {
      {{0.0f, 0.5f}, true},    {{-1.77f, 0.5f}, false}, {{-1.76f, 0.5f}, true}, {{1.87f, 0.5f}, false},
      {{1.86f, 0.5f}, true},   {{0.0f, -1.9f}, false},  {{0.0f, -1.89f}, true}, {{0.0f, 2.99f}, false},
      {{0.0f, 2.98f}, true},   {{3.59f, -0.36f}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::CupDecorationSceneDrag::inDropArea(c.local), c.inside) << c.local.x << ", " << c.local.y;
}

// A bottle under a parent that stands 6 units to the right, so its local and world positions differ.
struct Bench {
  test::TestEngine e;
  eng::GameObject* bottle = nullptr;
  game::CupDecorationSceneDrag* drag = nullptr;

  explicit Bench(const char* name = "WippingCreamBottleDefault") {
    e->world.create("CupDecorationScene").add<game::CupDecorationScene>();
    eng::GameObject& holder = e->world.create("Holder");
    holder.setPosition({6.0f, 0.0f});
    bottle = &e->world.create(name, &holder);
    bottle->setPosition({3.59f, -0.36f});
    bottle->add<eng::SpriteRenderer>();
    bottle->add<eng::BoxCollider2D>();
    drag = bottle->add<game::CupDecorationSceneDrag>();
    e.frames(1);
  }
  void pressAndDragTo(Vec2 world) {
    drag->onPointerDown({bottle->position(), {}, 0});
    drag->onPointerDrag({world, {}, 0});
  }
  // The same, and the release, through the engine's routing as a finger's (no camera: screen = world).
  void routedPressDragAndRelease(Vec2 world) {
    e->input.pointerDown(bottle->position());
    e.frames(1);
    e->input.pointerMove(world);
    e.frames(1);
    e->input.pointerUp(world);
    e.frames(1);
  }
};

TEST(CupDecorationSceneDrag, TheDropTestsTheLocalPositionAndHomeIsTheWorldPosition) {
  Bench b;
  EXPECT_EQ(b.drag->pos, (Vec2{3.59f, -0.36f}));
  // World (0, 0.5) is local (-6, 0.5): outside, although the cup stands there.
  b.pressAndDragTo({0.0f, 0.5f});
  ASSERT_NE(b.bottle->get<game::CupDecorationSceneDrag>(), nullptr);
  b.drag->onPointerUp({});
  EXPECT_EQ(b.bottle->position(), (Vec2{3.59f, -0.36f}));
  EXPECT_TRUE(b.e.logged("a"));
  // World (6, 0.5) is local (0, 0.5): dropped in the drag frame itself.
  b.pressAndDragTo({6.0f, 0.5f});
  EXPECT_EQ(b.bottle->get<game::CupDecorationSceneDrag>(), nullptr);
  EXPECT_EQ(b.bottle->get<eng::BoxCollider2D>(), nullptr);
}

TEST(CupDecorationSceneDrag, ABottleByAnotherNameNeverDropsAndStaysWhereReleased) {
  Bench b("SprayCan");
  b.pressAndDragTo({6.0f, 0.5f});
  EXPECT_NE(b.bottle->get<game::CupDecorationSceneDrag>(), nullptr);
  b.drag->onPointerUp({});
  EXPECT_EQ(b.bottle->position(), (Vec2{6.0f, 0.5f}));
}

TEST(CupDecorationSceneDrag, OpenPopupMakesPressDragAndReleaseChangeNothingNotEvenTheCursor) {
  Bench b;
  auto& ui = game::GameManager::Instance().ForUI;
  ui = true;
  b.routedPressDragAndRelease({6.0f, 0.5f});
  ui = false;
  EXPECT_EQ(b.bottle->position(), (Vec2{3.59f, -0.36f}));
  EXPECT_NE(b.bottle->get<game::CupDecorationSceneDrag>(), nullptr);
  EXPECT_EQ(b.e->serviceLog.count("device", "cursorVisible"), 0);
  b.drag->onPointerUp({});
  EXPECT_EQ(b.e->serviceLog.count("device", "cursorVisible"), 1);
}

}  // namespace
