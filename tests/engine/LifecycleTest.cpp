// The engine's lifecycle contracts: wake/enable/start order, work deferred to
// the end of the frame, and nothing firing into a destroyed object.
#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "support/TestEngine.h"

namespace {

std::vector<std::string> gEvents;

class Probe : public eng::Component {
  RT_COMPONENT(Probe)
 public:
  explicit Probe(std::string name) : id(std::move(name)) {}
  std::string id;
  void awake() override { gEvents.push_back(id + ".awake"); }
  void onEnable() override { gEvents.push_back(id + ".enable"); }
  void start() override { gEvents.push_back(id + ".start"); }
  void update(float) override { gEvents.push_back(id + ".update"); }
  void onDisable() override { gEvents.push_back(id + ".disable"); }
  void onDestroy() override { gEvents.push_back(id + ".destroy"); }
};

Probe* probe(eng::GameObject& o, std::string id) { return o.add<Probe>(std::move(id)); }

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { gEvents.clear(); }
  test::TestEngine e;
};

TEST_F(Lifecycle, WakesAtOnceStartsOnTheNextFrameBeforeTheFirstUpdate) {
  eng::GameObject& a = e->world.create("A");
  probe(a, "a");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.awake", "a.enable"}));
  e.frames(1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update"}));
}

TEST_F(Lifecycle, ComponentAddedDuringAFrameStartsOnTheNext) {
  eng::GameObject& a = e->world.create("A");
  e.frames(1);
  gEvents.clear();
  e->scheduler.after(a, 0.0f, [&] { probe(a, "late"); });
  e.frames(1);  // the timer fires after this frame's start step
  EXPECT_EQ(gEvents, (std::vector<std::string>{"late.awake", "late.enable"}));
  e.frames(1);
  EXPECT_EQ(gEvents.back(), "late.update");
  EXPECT_EQ(gEvents[2], "late.start");
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenShownAndChildrenFollowTheirParent) {
  eng::GameObject& parent = e->world.create("P");
  eng::GameObject& child = e->world.create("C", &parent);
  parent.setActive(false);
  probe(child, "c");
  e.frames(2);
  EXPECT_TRUE(gEvents.empty());
  parent.setActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"c.awake", "c.enable"}));
  parent.setActive(false);
  EXPECT_EQ(gEvents.back(), "c.disable");
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsGoNullAtOnce) {
  eng::GameObject& a = e->world.create("A");
  eng::GameObject& kid = e->world.create("Kid", &a);
  probe(kid, "k");
  eng::Ref<eng::GameObject> ref(&kid);
  e.frames(1);
  gEvents.clear();
  e->world.destroy(a);
  EXPECT_FALSE(ref);  // no one may reach a dying object
  EXPECT_EQ(gEvents, (std::vector<std::string>{"k.disable"}));
  EXPECT_EQ(e->world.find("A"), nullptr);
  e->endFrame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"k.disable", "k.destroy"}));
}

TEST_F(Lifecycle, RemovedComponentStopsAtOnceAndIsGoneAtTheEndOfTheFrame) {
  eng::GameObject& a = e->world.create("A");
  Probe* p = probe(a, "p");
  e.frames(1);
  gEvents.clear();
  a.removeComponent(p);
  EXPECT_EQ(a.get<Probe>(), nullptr);
  e->tick(1 / 60.f);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"p.disable"}));
  e->endFrame();
  EXPECT_EQ(gEvents.back(), "p.destroy");
  EXPECT_EQ(a.components().size(), 0u);
}

TEST_F(Lifecycle, CallbacksOfADestroyedObjectNeverFire) {
  eng::GameObject& a = e->world.create("A");
  int fired = 0;
  e->scheduler.after(a, 0.1f, [&] { ++fired; });
  e->scheduler.every(a, 0.0f, 0.05f, [&] { ++fired; });
  e->tweens.localMoveX(a, 5.0f, 0.2f).onComplete([&] { ++fired; });
  e->world.destroy(a);
  e.frames(30);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(e->scheduler.pending(), 0u);
  EXPECT_EQ(e->tweens.count(), 0u);
}

struct Stepper : eng::Component {
  RT_COMPONENT(Stepper)
 public:
  int steps = 0;
  void fixedUpdate(float) override { ++steps; }
};

TEST_F(Lifecycle, TimeScaleZeroFreezesWaitsTweensAndFixedStepsButNotUnscaledTime) {
  eng::GameObject& a = e->world.create("A");
  auto* s = a.add<Stepper>();
  bool waited = false, unscaled = false;
  e->scheduler.after(a, 0.5f, [&] { waited = true; });
  e->scheduler.after(a, 0.5f, [&] { unscaled = true; }, true);
  e->tweens.localMoveX(a, 10.0f, 1.0f).ease(eng::Ease::Linear);
  e.frames(6);  // 0.1 s
  const float x = a.localPosition().x;
  const int steps = s->steps;
  EXPECT_NEAR(x, 1.0f, 0.2f);
  EXPECT_EQ(steps, 5);
  e->time.timeScale = 0.0f;
  e.seconds(2.0f);
  EXPECT_FLOAT_EQ(a.localPosition().x, x);
  EXPECT_EQ(s->steps, steps);
  EXPECT_FALSE(waited);
  EXPECT_TRUE(unscaled);
  e->time.timeScale = 1.0f;
  e.seconds(1.0f);
  EXPECT_TRUE(waited);
  EXPECT_FLOAT_EQ(a.localPosition().x, 10.0f);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldTransform) {
  eng::GameObject& p = e->world.create("P");
  p.setLocalPosition({2, 3});
  p.setLocalRotation(90);
  p.setLocalScale({2, 2});
  eng::GameObject& c = e->world.create("C");
  c.setLocalPosition({5, -1});
  c.setParent(&p, true);
  EXPECT_NEAR(c.position().x, 5.0f, 1e-4);
  EXPECT_NEAR(c.position().y, -1.0f, 1e-4);
  EXPECT_NEAR(c.lossyScale().x, 1.0f, 1e-5);
  EXPECT_EQ(e->world.find("P/C"), &c);
}

TEST_F(Lifecycle, AParentThatWouldMakeACycleIsRefusedAndSaidOnTheConsole) {
  eng::GameObject& a = e->world.create("A");
  eng::GameObject& b = e->world.create("B", &a);
  eng::GameObject& c = e->world.create("C", &b);
  struct Case {
    eng::GameObject* parent;
    const char* line;
  };
  const Case cases[] = {
      {&a, "GameObject \"A\" not put under \"A\": that is itself or inside it"},
      {&b, "GameObject \"A\" not put under \"A/B\": that is itself or inside it"},
      {&c, "GameObject \"A\" not put under \"A/B/C\": that is itself or inside it"},
  };
  for (const Case& k : cases) {
    a.setParent(k.parent, true);
    EXPECT_TRUE(e.logged(k.line)) << k.line;
    EXPECT_EQ(a.parent(), nullptr) << k.line;
    EXPECT_EQ(e->world.find("A/B/C"), &c) << k.line;
  }
}

class Other : public eng::Component {
  RT_COMPONENT(Other)
};

TEST_F(Lifecycle, FindComponentTakesTheFirstInHierarchyOrderAndReadsNullOnceItIsGone) {
  eng::GameObject& root = e->world.create("Root");
  eng::GameObject& child = e->world.create("Child", &root);
  eng::GameObject& later = e->world.create("Later");
  EXPECT_FALSE(e->world.findComponent<Probe>());
  probe(later, "later");
  probe(child, "child");
  eng::Ref<Probe> found = e->world.findComponent<Probe>();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, "child");  // the root's subtree comes before a later root
  EXPECT_FALSE(e->world.findComponent<Other>());
  e->world.destroy(child);
  EXPECT_FALSE(found);  // at once, before the object is freed
  e.frames(1);
  EXPECT_EQ(e->world.findComponent<Probe>()->id, "later");
}

}  // namespace
