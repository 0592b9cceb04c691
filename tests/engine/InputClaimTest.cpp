// Modal input: a claim gives the pointer to one object's subtree. Routed
// presses, drags, releases and clicks reach no other object, the polled
// pointer reads still, claims stack and give the pointer back in turn, a
// press held through a claim goes on after it, a scene switch ends every
// claim, and a hold stops the scene as a claim does. UI buttons answer by
// what is drawn on top, claimed or not.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputClaim.h"
#include "platform/input/PointerRouter.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "support/SquareCollider.h"
#include "support/TestEngine.h"

namespace {

bool held = false;  // what the test's hold answers
[[maybe_unused]] const bool holdRegistered = eng::Input::addHold([] { return held; });

// Hears the pointer as any component that checks nothing: routed events and the polled pointer.
struct Listener : eng::Component {
  RT_COMPONENT(Listener)
 public:
  std::vector<std::string>* log = nullptr;
  void onPointerDown(const eng::PointerEvent&) override { note("down"); }
  void onPointerDrag(const eng::PointerEvent&) override { note("drag"); }
  void onPointerUp(const eng::PointerEvent&) override { note("up"); }
  void onPointerClick(const eng::PointerEvent&) override { note("click"); }
  void update(float) override {
    const eng::Input& in = engine().input;
    if (in.pointerWentDown()) note("polled down");
    if (in.pointerWentUp()) note("polled up");
    if (!in.touches().empty() || !in.actions().empty()) note("polled touch");
  }

 private:
  void note(const std::string& what) {
    if (log->empty() || log->back() != what) log->push_back(what);
  }
};

// A button's target: its click notes the button's name.
struct Clicks : eng::Component {
  RT_COMPONENT(Clicks)
 public:
  std::vector<std::string>* log = nullptr;
  Clicks() {
    handler("Hit", [this](int) { log->push_back(gameObject().name()); });
  }
};

class InputClaims : public ::testing::Test {
 protected:
  void SetUp() override {
    e->world.create("Cam").add<eng::Camera>();
    below = &e->world.create("Below");
    below->setLocalPosition({-3, 0});
    below->add<eng::SpriteRenderer>();
    below->add<test::SquareCollider>();
    below->add<Listener>()->log = &log;
    canvas = &e->world.create("Canvas");
    canvas->add<eng::UICanvas>();
    e.frames(1);
  }
  void TearDown() override { held = false; }

  /// A popup at `at` (UI units): an inactive root that claims, with one button.
  eng::GameObject& popup(const char* name, eng::Vec2 at) {
    eng::GameObject& root = e->world.create(name, canvas);
    root.add<eng::InputClaim>();
    root.setActive(false);
    button(std::string(name) + "Btn", at, &root);
    return root;
  }
  eng::GameObject& button(const std::string& name, eng::Vec2 at, eng::GameObject* parent) {
    eng::GameObject& b = e->world.create(name, parent);
    b.setLocalPosition(at);
    b.add<eng::UIImage>()->setSize({1, 1});
    b.add<Clicks>()->log = &clicks;
    b.add<eng::Button>()->bind(&b, "Hit");
    return b;
  }
  eng::Vec2 screenOfWorld(eng::Vec2 w) { return e->mainCamera()->worldToScreen(w); }
  eng::Vec2 screenOfUi(eng::Vec2 ui) { return eng::UICanvas::uiToScreen(e->layout(), ui); }
  void tap(eng::Vec2 screen) {
    e->input.pointerDown(screen);
    e.frames(1);
    e->input.pointerUp(screen);
    e.frames(1);
  }
  void tapBelow() { tap(screenOfWorld({-3, 0})); }
  std::vector<std::string> taken() { return std::exchange(log, {}); }

  test::TestEngine e;
  eng::GameObject* below = nullptr;
  eng::GameObject* canvas = nullptr;
  std::vector<std::string> log, clicks;
};

// A tap on the listener as it hears it unclaimed (the router drags once in the press's frame).
const std::vector<std::string> kTapHeard = {"down",      "drag",         "polled down", "polled touch",
                                            "up",        "click",        "polled up",   "polled touch"};

TEST_F(InputClaims, UnderAClaimOnlyTheClaimantHearsAndAfterItEverythingAgain) {
  eng::GameObject& pop = popup("Pop", {2, 0});
  button("Elsewhere", {-2, 2}, canvas);
  tapBelow();
  EXPECT_EQ(taken(), kTapHeard);

  pop.setActive(true);
  EXPECT_EQ(e->input.claimant(), &pop);
  tapBelow();
  tap(screenOfUi({2, 0}));
  tap(screenOfUi({-2, 2}));
  EXPECT_EQ(taken(), std::vector<std::string>{}) << "nothing outside the claim heard a press, nor polled one";
  EXPECT_EQ(clicks, (std::vector<std::string>{"PopBtn", "Elsewhere"})) << "no dim covers the other button";
  EXPECT_TRUE(e->input.hears(*pop.child(0)));
  EXPECT_FALSE(e->input.hears(*below));

  pop.setActive(false);
  EXPECT_FALSE(e->input.claimed());
  tapBelow();
  EXPECT_EQ(taken(), kTapHeard);
  tap(screenOfUi({-2, 2}));
  EXPECT_EQ(taken(), (std::vector<std::string>{"polled down", "polled touch", "polled up", "polled touch"}));
}

TEST_F(InputClaims, NestedClaimsGiveThePointerBackInTurn) {
  struct Case {
    const char* name;
    bool destroyTop;  // the top popup goes by being destroyed rather than hidden
  };
  for (const Case c : {Case{"hidden", false}, Case{"destroyed", true}}) {
    SCOPED_TRACE(c.name);
    eng::GameObject& first = popup("First", {2, 0});
    eng::GameObject& second = popup("Second", {-2, 0});
    first.setActive(true);
    second.setActive(true);
    EXPECT_EQ(e->input.claimant(), &second);
    EXPECT_FALSE(e->input.hears(*first.child(0)));
    EXPECT_FALSE(e->input.pointerFor(*first.child(0)).wentDown);
    if (c.destroyTop) e->world.destroy(second);
    else second.setActive(false);
    EXPECT_EQ(e->input.claimant(), &first);
    EXPECT_TRUE(e->input.hears(*first.child(0)));
    tapBelow();
    EXPECT_EQ(taken(), std::vector<std::string>{});
    first.setActive(false);
    tapBelow();
    EXPECT_EQ(taken(), kTapHeard);
    e->world.destroy(first);
    if (!c.destroyTop) e->world.destroy(second);
    e.frames(1);
  }
}

TEST_F(InputClaims, APressHeldThroughAClaimIsStillUnderItAndDragsAgainAfterIt) {
  eng::GameObject& pop = popup("Pop", {2, 0});
  e->input.pointerDown(screenOfWorld({-3, 0}));
  e.frames(1);
  EXPECT_EQ(taken(), (std::vector<std::string>{"down", "drag", "polled down", "polled touch"}));
  pop.setActive(true);
  e->input.pointerMove(screenOfWorld({-3.2f, 0}));
  e.frames(2);
  EXPECT_EQ(taken(), std::vector<std::string>{});
  pop.setActive(false);
  e->input.pointerMove(screenOfWorld({-3.1f, 0}));
  e.frames(1);
  EXPECT_EQ(taken(), (std::vector<std::string>{"drag", "polled touch"}));
  pop.setActive(true);
  e->input.pointerUp(screenOfWorld({-3.1f, 0}));
  e.frames(1);
  EXPECT_EQ(taken(), std::vector<std::string>{}) << "the release under the claim reached nothing";
  pop.setActive(false);
  e.frames(1);
  EXPECT_EQ(taken(), std::vector<std::string>{}) << "and no drag follows it";
}

TEST_F(InputClaims, TheClaimantReadsThePolledPointerAndTheRestReadItStill) {
  eng::GameObject& pop = popup("Pop", {2, 0});
  pop.setActive(true);
  e->input.pointerDown(screenOfWorld({1, 1}));
  e.frames(1);
  const eng::Input& in = e->input;
  EXPECT_TRUE(in.pointerFor(*pop.child(0)).wentDown);
  EXPECT_EQ(in.pointerFor(*pop.child(0)).touches.size(), 1u);
  EXPECT_FALSE(in.pointerFor(*below).wentDown);
  EXPECT_FALSE(in.pointerWentDown());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_TRUE(in.touches().empty());
  EXPECT_EQ(in.pointerPosition(), screenOfWorld({1, 1})) << "where the pointer is stays true";
  e->input.pointerUp(screenOfWorld({1, 1}));
  e.frames(1);
}

TEST_F(InputClaims, ASceneSwitchEndsEveryClaimEvenAnObjectKeptAcrossLoadsHeldOne) {
  popup("Pop", {2, 0}).setActive(true);
  eng::GameObject& kept = e->world.create("Kept");
  e->world.keepAcrossLoads(kept);
  e->input.claim(kept);
  ASSERT_EQ(e->input.claimant(), &kept);
  ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
  EXPECT_FALSE(e->input.claimed());
  EXPECT_TRUE(e->input.hears(*e->world.roots().front()));
}

TEST_F(InputClaims, AHoldStopsTheSceneAsAClaimDoesAndTheClaimantStillHears) {
  eng::GameObject& pop = popup("Pop", {2, 0});
  button("Elsewhere", {-2, 2}, canvas);
  held = true;
  EXPECT_TRUE(e->input.claimed());
  EXPECT_EQ(e->input.claimant(), nullptr);
  tapBelow();
  tap(screenOfUi({-2, 2}));
  EXPECT_EQ(taken(), std::vector<std::string>{});
  EXPECT_EQ(clicks, std::vector<std::string>{"Elsewhere"});
  pop.setActive(true);
  EXPECT_TRUE(e->input.hears(*pop.child(0)));
  EXPECT_FALSE(e->input.hears(*below));
  pop.setActive(false);
  held = false;
  tapBelow();
  EXPECT_EQ(taken(), kTapHeard);
}

}  // namespace
