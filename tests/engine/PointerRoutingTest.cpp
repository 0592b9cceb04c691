// Pointer routing: UI before the world, the top-most target wins, a click
// needs the release over what was pressed, and a locked button ignores taps.
#include <gtest/gtest.h>

#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "support/TestEngine.h"

namespace {

// A unit square collider, enough to route pointers without physics.
struct SquareCollider : eng::Collider2D {
  RT_COMPONENT(SquareCollider)
 public:
  bool overlapPoint(eng::Vec2 w) const override {
    const eng::Vec2 d = w - gameObject().position();
    return std::abs(d.x) <= 0.5f && std::abs(d.y) <= 0.5f;
  }
};

struct Recorder : eng::Component {
  RT_COMPONENT(Recorder)
 public:
  std::vector<std::string>* log = nullptr;
  void onPointerDown(const eng::PointerEvent&) override { log->push_back(gameObject().name() + ".down"); }
  void onPointerDrag(const eng::PointerEvent&) override {
    if (log->empty() || log->back() != gameObject().name() + ".drag") log->push_back(gameObject().name() + ".drag");
  }
  void onPointerUp(const eng::PointerEvent&) override { log->push_back(gameObject().name() + ".up"); }
  void onPointerClick(const eng::PointerEvent&) override { log->push_back(gameObject().name() + ".click"); }
};

class PointerRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    e->world.create("Cam").add<eng::Camera>();
    canvas = &e->world.create("Canvas");
    canvas->add<eng::UICanvas>();
  }
  eng::GameObject& worldBox(const char* name, eng::Vec2 at, int order) {
    eng::GameObject& o = e->world.create(name);
    o.setLocalPosition(at);
    o.add<eng::SpriteRenderer>()->setSortingOrder(order);
    o.add<SquareCollider>();
    o.add<Recorder>()->log = &log;
    return o;
  }
  eng::Vec2 screen(eng::Vec2 world) { return e->mainCamera()->worldToScreen(world); }
  void tap(eng::Vec2 world, eng::Vec2 releaseAt) {
    e->input.pointerDown(screen(world));
    e.frames(1);
    e->input.pointerMove(screen(releaseAt));
    e.frames(1);
    e->input.pointerUp(screen(releaseAt));
    e.frames(1);
  }
  test::TestEngine e;
  eng::GameObject* canvas = nullptr;
  std::vector<std::string> log;
};

TEST_F(PointerRouting, TopMostColliderGetsPressDragReleaseAndClick) {
  worldBox("Low", {0, 0}, 1);
  worldBox("High", {0.2f, 0}, 5);
  tap({0.1f, 0}, {0.1f, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"High.down", "High.drag", "High.up", "High.click"}));
}

TEST_F(PointerRouting, ReleaseElsewhereIsNoClick) {
  worldBox("Box", {0, 0}, 1);
  tap({0, 0}, {3, 3});
  EXPECT_EQ(log, (std::vector<std::string>{"Box.down", "Box.drag", "Box.up"}));
}

struct Target : eng::Component {
  RT_COMPONENT(Target)
 public:
  int clicks = 0;
  Target() { handler("Hit", [this](int arg) { clicks += arg; }); }
};

TEST_F(PointerRouting, UiTakesThePressBeforeTheWorldAndLockedButtonsIgnoreIt) {
  worldBox("Under", {0, 0}, 100);
  eng::GameObject& b = e->world.create("Btn", canvas);
  b.add<eng::UIImage>()->setSize({2, 2});
  auto* target = b.add<Target>();
  auto* button = b.add<eng::Button>();
  button->bind(&b, "Hit", 7);
  // The UI layer's centre is the screen's centre, as is the camera's.
  tap({0, 0}, {0, 0});
  EXPECT_EQ(target->clicks, 7);
  EXPECT_TRUE(log.empty());
  button->setInteractable(false);
  tap({0, 0}, {0, 0});
  EXPECT_EQ(target->clicks, 7);
  EXPECT_TRUE(log.empty());  // a locked button still covers what lies under it
}

TEST_F(PointerRouting, ATapInsideOneFrameCountsOnce) {
  worldBox("Box", {0, 0}, 1);
  e->input.pointerDown(screen({0, 0}));
  e->input.pointerDown(screen({0, 0}));  // a duplicated press (touch and its mouse echo)
  e->input.pointerUp(screen({0, 0}));
  e.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Box.down", "Box.up", "Box.click"}));
}

}  // namespace
