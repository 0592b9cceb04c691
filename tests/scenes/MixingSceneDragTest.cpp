// The mixing tools' drag: the strict borders of the plate's drop area, and
// the sorting orders while held, after a release and after a drop.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/MixingScene.h"
#include "scenes/MixingSceneDrag.h"
#include "shell/GameManager.h"
#include "support/TestEngine.h"

#include <vector>

namespace {

using eng::Vec2;

TEST(MixingSceneDrag, DropAreaBordersAreNotInside) {
  struct Case {
    Vec2 local;
    bool inside;
  };
  const Case cases[] = {
      {{-3.0f, -3.0f}, true},     {{-6.24f, -3.0f}, false}, {{-6.23f, -3.0f}, true},  {{-0.13f, -3.0f}, false},
      {{-0.14f, -3.0f}, true},    {{-3.0f, -1.87f}, false}, {{-3.0f, -1.88f}, true},  {{-3.0f, -5.68f}, false},
      {{-3.0f, -5.67f}, true},    {{-0.93f, 1.47f}, false}, {{-7.0f, -3.0f}, false},  {{-3.0f, -6.0f}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::MixingSceneDrag::inDropArea(c.local), c.inside) << c.local.x << ", " << c.local.y;
}

// A shelf at its place with one tool on it, the tool's sprite at order 12.
struct Bench {
  test::TestEngine e;
  eng::GameObject* tool = nullptr;
  game::MixingSceneDrag* drag = nullptr;

  explicit Bench(const char* name, const char* tag = "Untagged") {
    e->world.create("MixingScene").add<game::MixingScene>();
    eng::GameObject& shelf = e->world.create("SideShelf");
    shelf.setPosition({2.47f, 1.81f});
    tool = &e->world.create(name, &shelf);
    tool->setTag(tag);
    tool->setLocalPosition({-0.87f, 0.91f});
    tool->add<eng::SpriteRenderer>()->setSortingOrder(12);
    tool->add<eng::BoxCollider2D>();
    for (int i = 0; i < 2; ++i) e->world.create("Part", tool).add<eng::SpriteRenderer>()->setSortingOrder(13 + i);
    drag = tool->add<game::MixingSceneDrag>();
    e.frames(1);
  }
  int order(eng::GameObject* o) const { return o->get<eng::SpriteRenderer>()->sortingOrder(); }
  std::vector<int> orders() const { return {order(tool), order(tool->child(0)), order(tool->child(1))}; }
  // Press on the tool's own position, so the offset is zero, then drag to a local point.
  void pressAndDragTo(Vec2 local) {
    drag->onPointerDown({tool->position(), {}, 0});
    drag->onPointerDrag({tool->parent()->transformPoint(local), {}, 0});
  }
  // The same, and the release, through the engine's routing as a finger's (no camera: screen = world).
  void routedPressDragAndRelease(Vec2 local) {
    e->input.pointerDown(tool->position());
    e.frames(1);
    e->input.pointerMove(tool->parent()->transformPoint(local));
    e.frames(1);
    e->input.pointerUp(tool->parent()->transformPoint(local));
    e.frames(1);
  }
};

TEST(MixingSceneDrag, MilkBottleIsDrawnOnTopWhileHeldAndGoesHomeWithItsOrderOnRelease) {
  Bench b("MilkBottle");
  EXPECT_EQ(b.drag->sort, 12);
  b.drag->onPointerDown({b.tool->position(), {}, 0});
  EXPECT_EQ(b.order(b.tool), 50);
  b.drag->onPointerDrag({{5.0f, 5.0f}, {}, 0});
  EXPECT_NEAR(b.tool->position().x, 5.0f, 1e-5f);
  b.drag->onPointerUp({{5.0f, 5.0f}, {}, 0});
  EXPECT_EQ(b.order(b.tool), 12);
  EXPECT_EQ(b.tool->localPosition(), (Vec2{-0.87f, 0.91f}));
}

TEST(MixingSceneDrag, SugarBowlOrdersDifferAfterAReleaseAndAfterADrop) {
  Bench b("SugarBowl");
  b.pressAndDragTo({-0.5f, 0.0f});
  EXPECT_EQ(b.orders(), (std::vector<int>{50, 51, 52}));
  b.drag->onPointerUp({});
  EXPECT_EQ(b.orders(), (std::vector<int>{12, 13, 14}));

  b.pressAndDragTo({-3.0f, -3.0f});
  EXPECT_EQ(b.orders(), (std::vector<int>{12, 17, 19}));
  // Dropped in the drag frame itself, at its pouring position, and never draggable again.
  EXPECT_EQ(b.tool->localPosition(), (Vec2{-1.385f, -1.487f}));
  EXPECT_EQ(b.tool->get<game::MixingSceneDrag>(), nullptr);
  EXPECT_EQ(b.tool->get<eng::BoxCollider2D>(), nullptr);
}

TEST(MixingSceneDrag, MilkBottleDropsAtItsPouringPositionBeforeAnyRelease) {
  Bench b("MilkBottle");
  b.pressAndDragTo({-0.14f, -1.88f});
  EXPECT_EQ(b.tool->localPosition(), (Vec2{-5.56f, -1.42f}));
  EXPECT_EQ(b.order(b.tool), 12);
  EXPECT_EQ(b.tool->get<game::MixingSceneDrag>(), nullptr);
}

TEST(MixingSceneDrag, EachFlavourBottlePoursFromItsOwnPlace) {
  struct Case {
    const char* name;
    Vec2 pouring;
  };
  const Case cases[] = {{"StrawbaryFlavorBottle", {-3.160001f, -1.851f}},
                        {"PineappleFlavorBottle", {-3.580001f, -1.83f}},
                        {"GrapesFlavorBottle", {-2.73f, -1.71f}}};
  for (const auto& c : cases) {
    Bench b(c.name, "FlavourBottle");
    b.pressAndDragTo({-3.0f, -3.0f});
    EXPECT_EQ(b.tool->localPosition(), c.pouring) << c.name;
    EXPECT_EQ(b.order(b.tool), 12) << c.name;
  }
}

TEST(MixingSceneDrag, UnknownToolFollowsThePointerNeverDropsAndStaysWhereReleased) {
  Bench b("Spoon");
  b.pressAndDragTo({-3.0f, -3.0f});
  EXPECT_NE(b.tool->get<game::MixingSceneDrag>(), nullptr);
  b.drag->onPointerUp({});
  EXPECT_NEAR(b.tool->localPosition().x, -3.0f, 1e-5f);
  EXPECT_EQ(b.order(b.tool), 12);
}

TEST(MixingSceneDrag, OpenPopupMakesPressDragAndReleaseChangeNothing) {
  Bench b("MilkBottle");
  game::GameManager::Instance().ForUI = true;
  b.routedPressDragAndRelease({-3.0f, -3.0f});
  game::GameManager::Instance().ForUI = false;
  EXPECT_EQ(b.tool->localPosition(), (Vec2{-0.87f, 0.91f}));
  EXPECT_EQ(b.order(b.tool), 12);
  EXPECT_NE(b.tool->get<game::MixingSceneDrag>(), nullptr);
  EXPECT_EQ(b.e->serviceLog.count("device", "cursorVisible"), 0);
  // The same finger with the popup closed: the bottle is dropped on the plate.
  b.routedPressDragAndRelease({-3.0f, -3.0f});
  EXPECT_EQ(b.tool->get<game::MixingSceneDrag>(), nullptr);
}

TEST(MixingSceneDrag, SubscribersHearEveryHandlerNotIgnoredUntilRemoved) {
  Bench b("Spoon");
  int down = 0, moves = 0, up = 0;
  b.drag->subscribe(game::DragEvent::Down, [&] { ++down; });
  const int id = b.drag->subscribe(game::DragEvent::Move, [&] { ++moves; });
  b.drag->subscribe(game::DragEvent::Up, [&] { ++up; });
  b.pressAndDragTo({1.0f, 1.0f});
  game::GameManager::Instance().ForUI = true;
  b.routedPressDragAndRelease({2.0f, 1.0f});
  game::GameManager::Instance().ForUI = false;
  b.drag->unsubscribe(game::DragEvent::Move, id);
  b.pressAndDragTo({3.0f, 1.0f});
  b.drag->onPointerUp({});
  EXPECT_EQ(down, 2);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(up, 1);
}

TEST(MixingSceneDrag, MixingAreaBordersAreNotInside) {
  struct Case {
    Vec2 p;
    bool inside;
  };
  const Case cases[] = {{{0.0f, -1.5f}, true},    {{-2.57f, -1.5f}, false}, {{-2.56f, -1.5f}, true},
                        {{1.68f, -1.5f}, false},  {{1.67f, -1.5f}, true},   {{0.0f, -2.39f}, false},
                        {{0.0f, -2.38f}, true},   {{0.0f, -0.69f}, false},  {{0.0f, -0.70f}, true},
                        {{4.19f, -1.13f}, false}};
  for (const auto& c : cases) EXPECT_EQ(game::MixingSceneDrag::inMixingArea(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

// The scraper over the plate with the blade and the finished mix still clear,
// and three things on the tray, the middle one already transparent.
struct Stirring {
  test::TestEngine e;
  game::MixingScene* scene = nullptr;
  eng::GameObject* scraper = nullptr;
  game::MixingSceneDrag* drag = nullptr;
  eng::SpriteRenderer* blade = nullptr;
  eng::SpriteRenderer* mix = nullptr;
  std::vector<eng::SpriteRenderer*> tray;
  bool flip = false;

  Stirring() {
    scene = e->world.create("MixingScene").add<game::MixingScene>();
    scraper = &e->world.create("Scraper");
    scraper->setPosition({4.19f, -1.13f});
    scraper->add<eng::SpriteRenderer>();
    scraper->add<eng::BoxCollider2D>();
    blade = e->world.create("Blade", scraper).add<eng::SpriteRenderer>();
    blade->setColor({1, 1, 1, 0});
    eng::GameObject& final = e->world.create("FinalLayer");
    final.setLocalScale({0.85f, 0.85f});
    mix = final.add<eng::SpriteRenderer>();
    mix->setColor({1, 1, 1, 0});
    eng::GameObject& items = e->world.create("TrayItems");
    for (float a : {1.0f, 0.0f, 1.0f}) {
      tray.push_back(e->world.create("Item", &items).add<eng::SpriteRenderer>());
      tray.back()->setColor({1, 1, 1, a});
    }
    scene->Scraper = eng::Ref<eng::GameObject>(scraper);
    scene->FinalLayer = eng::Ref<eng::SpriteRenderer>(&final);
    scene->TrayItems = eng::Ref<eng::GameObject>(&items);
    drag = scraper->add<game::MixingSceneDrag>();
    e.frames(1);
    drag->onPointerDown({scraper->position(), {}, 0});
  }
  // One frame of stirring: the scraper goes to the other side of the plate.
  void stir() {
    flip = !flip;
    drag->onPointerDrag({flip ? Vec2{-1.5f, -1.2f} : Vec2{0.8f, -1.8f}, {}, 0});
    e.frames(1);
  }
  float scale() const { return mix->gameObject().localScale().x; }
};

TEST(MixingSceneDrag, BladeFadesInOverOneHundredTwentyFiveStepsBeforeTheMixGrows) {
  Stirring s;
  // Steps come on the first drag and then every second one: 125 steps after 248 drags.
  for (int i = 0; i < 248; ++i) s.stir();
  EXPECT_GE(s.blade->color().a, 1.0f);
  EXPECT_LT(s.blade->color().a, 1.001f);
  EXPECT_EQ(s.mix->color().a, s.blade->color().a);
  EXPECT_EQ(s.scale(), 0.85f);
  s.stir();
  EXPECT_EQ(s.scale(), 0.85f);
  s.stir();
  EXPECT_NEAR(s.scale(), 0.85f + 0.1f / 60.0f, 1e-6f);
  EXPECT_NEAR(s.mix->gameObject().localScale().y, 0.85f + 0.1f / 60.0f, 1e-6f);
}

TEST(MixingSceneDrag, ScraperHeldStillMakesNoFurtherProgress) {
  Stirring s;
  for (int i = 0; i < 10; ++i) s.stir();
  const float a = s.blade->color().a;
  for (int i = 0; i < 30; ++i) {
    s.drag->onPointerDrag({{0.8f, -1.8f}, {}, 0});
    s.e.frames(1);
  }
  EXPECT_LE(s.blade->color().a, a + 0.0081f);
}

TEST(MixingSceneDrag, TrayFadeStopsAtTheFirstTransparentChild) {
  Stirring s;
  for (int i = 0; i < 20; ++i) s.stir();  // 11 steps
  EXPECT_NEAR(s.tray[0]->color().a, 1.0f - 11 * 0.01f, 1e-4f);
  EXPECT_EQ(s.tray[1]->color().a, 0.0f);
  EXPECT_EQ(s.tray[2]->color().a, 1.0f);
  EXPECT_TRUE(s.e.logged("abcd"));
}

TEST(MixingSceneDrag, FullMixRemovesTheScraperDragAndSendsItAway) {
  Stirring s;
  s.blade->setColor({1, 1, 1, 1});
  s.mix->gameObject().setLocalScale({0.9999f, 0.9999f});
  s.stir();  // grows past 1
  EXPECT_NE(s.scraper->get<game::MixingSceneDrag>(), nullptr);
  s.stir();  // finds it done
  EXPECT_EQ(s.scraper->get<game::MixingSceneDrag>(), nullptr);
  EXPECT_EQ(s.scraper->get<eng::BoxCollider2D>(), nullptr);
  s.e.seconds(1.0f);
  EXPECT_NEAR(s.scraper->position().x, 8.75f, 1e-3f);
}

}  // namespace
