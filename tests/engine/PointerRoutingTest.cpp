// Pointer routing: UI before the world, the top-most target wins, a click
// needs the release over what was pressed, and a locked button ignores taps.
#include <gtest/gtest.h>

#include "platform/input/PointerRouter.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshQuad.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "support/SquareCollider.h"
#include "support/TestEngine.h"

namespace {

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
    o.add<test::SquareCollider>();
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

TEST_F(PointerRouting, ALandscapeWindowsMarginsTakeNoPressAndADragFromTheGameMayCrossThem) {
  e->setScreenSize({1920, 1080});  // a 810 x 1080 frame from x = 555
  worldBox("Edge", {0, 0}, 1);
  const eng::Vec2 box = screen({0, 0});
  // The same finger a screen's width away, in the left margin: nothing goes down.
  e->input.fingerDown(0, {100, box.y});
  e.frames(1);
  EXPECT_FALSE(e->input.pointerHeld());
  e->input.fingerUp(0, {100, box.y});
  e->input.pointerDown({1900, box.y});
  e.frames(1);
  EXPECT_FALSE(e->input.pointerHeld());
  e->input.pointerUp({1900, box.y});
  e.frames(1);
  EXPECT_TRUE(log.empty());
  // Pressed inside the frame, the press follows the finger into the margin and back.
  e->input.pointerDown(box);
  e.frames(1);
  e->input.pointerMove({50, box.y});
  e.frames(1);
  EXPECT_TRUE(e->input.pointerHeld());
  e->input.pointerUp(box);
  e.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Edge.down", "Edge.drag", "Edge.up", "Edge.click"}));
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

// Mesh rays: the top-most enabled collider on the asked layers answers with its texture
// coordinate; a switched-off collider is passed through and answers again once switched on.
TEST_F(PointerRouting, MeshRayPassesThroughASwitchedOffColliderUntilItIsSwitchedOn) {
  auto quad = [&](const char* name, int order) {
    eng::GameObject& o = e->world.create(name);
    auto* q = o.add<eng::MeshQuad>();
    q->setSize({2, 2});
    q->setSortingOrder(order);
    return q;
  };
  eng::MeshQuad* low = quad("Low", 1);
  eng::MeshQuad* high = quad("High", 5);
  struct Case {
    bool lowOn, highOn;
    eng::MeshQuad* want;
  };
  for (const Case& c : {Case{true, true, high}, Case{true, false, low}, Case{false, true, high}, Case{false, false, nullptr},
                        Case{true, true, high}}) {
    low->setColliderEnabled(c.lowOn);
    high->setColliderEnabled(c.highOn);
    eng::Vec2 uv{-1, -1};
    EXPECT_EQ(eng::PointerRouter::meshHit(*e, {0.5f, -0.5f}, 1u, uv), c.want) << c.lowOn << c.highOn;
    if (c.want) {
      EXPECT_EQ(uv, (eng::Vec2{0.75f, 0.25f}));
    }
  }
  eng::Vec2 uv;
  EXPECT_EQ(eng::PointerRouter::meshHit(*e, {0, 0}, 1u << 3, uv), nullptr) << "no collider on that layer";
  EXPECT_EQ(eng::PointerRouter::meshHit(*e, {5, 5}, ~0u, uv), nullptr) << "outside every quad";
}

TEST_F(PointerRouting, WithMultiTouchOnEveryFingerPressesDragsAndClicksItsOwnTarget) {
  for (const bool multiTouch : {true, false}) {
    SCOPED_TRACE(multiTouch ? "multi-touch on" : "multi-touch off");
    log.clear();
    e->input.setMultiTouch(multiTouch);
    worldBox("Left", {-2, 0}, 1);
    worldBox("Right", {2, 0}, 1);
    e->input.fingerDown(0, screen({-2, 0}));
    e->input.fingerDown(1, screen({2, 0}));
    e.frames(1);
    e->input.fingerUp(1, screen({2, 0}));
    e.frames(1);
    e->input.fingerUp(0, screen({-2, 0}));
    e.frames(1);
    if (multiTouch)
      EXPECT_EQ(log, (std::vector<std::string>{"Left.down", "Right.down", "Left.drag", "Right.drag", "Right.up",
                                               "Right.click", "Left.drag", "Left.up", "Left.click"}));
    else
      EXPECT_EQ(log, (std::vector<std::string>{"Left.down", "Left.drag", "Left.up", "Left.click"}));
    for (const char* n : {"Left", "Right"}) e->world.destroy(*e->world.find(n));
    e.frames(1);
  }
}

}  // namespace
