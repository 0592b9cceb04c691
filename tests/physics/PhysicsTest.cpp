#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/Assets.h"
#include "platform/scene/ComponentRegistry.h"

namespace fs = std::filesystem;
using eng::BoxCollider2D;
using eng::CircleCollider2D;
using eng::Collider2D;
using eng::GameObject;
using eng::Rigidbody2D;
using eng::Vec2;

namespace {

// Every contact callback, as "Owner:Kind:Other", in the order heard.
std::vector<std::string> gJournal;

class PhysicsContactLog : public eng::Component {
  RT_COMPONENT(PhysicsContactLog)
 public:
  void onTriggerEnter(Collider2D& o) override { note("TriggerEnter", o); }
  void onTriggerExit(Collider2D& o) override { note("TriggerExit", o); }
  void onCollisionEnter(Collider2D& o) override { note("CollisionEnter", o); }
  void onCollisionExit(Collider2D& o) override { note("CollisionExit", o); }

 private:
  void note(const char* kind, Collider2D& other) {
    const bool wrong = gameObject().isDestroyed() || !isActiveAndEnabled() || other.removed();
    gJournal.push_back((wrong ? "WRONG " : "") + gameObject().name() + ":" + kind + ":" + other.gameObject().name());
  }
};
RT_REGISTER_COMPONENT(PhysicsContactLog)

// Destroys whatever enters it, and drops a fresh body from above in place of "Ball".
class Shredder : public eng::Component {
  RT_COMPONENT(Shredder)
 public:
  void onTriggerEnter(Collider2D& other) override {
    GameObject& victim = other.attachedRigidbody()->gameObject();
    victim.world().destroy(victim);
    if (victim.name() != "Ball") return;
    GameObject& fresh = victim.world().create("Spawned");
    fresh.setPosition({0, 2});
    fresh.add<Rigidbody2D>();
    fresh.add<CircleCollider2D>()->setRadius(0.25f);
    fresh.add<PhysicsContactLog>();
  }
};

/// The journal in sorted order: which side of a contact hears first is Box2D's choice.
std::vector<std::string> heard() {
  auto all = gJournal;
  std::sort(all.begin(), all.end());
  return all;
}

int count(const std::string& entry) { return static_cast<int>(std::count(gJournal.begin(), gJournal.end(), entry)); }

bool anyWrong() {
  for (const auto& e : gJournal)
    if (e.rfind("WRONG", 0) == 0) return true;
  return false;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    root_ = fs::temp_directory_path() / ("physics-test-" + std::to_string(rd()) + "-" + std::to_string(tick));
    fs::create_directories(root_ / "scenes");
    eng::Assets::setRoot(root_.string());
    gJournal.clear();
  }
  void TearDown() override {
    eng::setLogSink({});
    fs::remove_all(root_);
  }

  void writeScene(const std::string& name, const std::string& json) {
    std::ofstream(root_ / "scenes" / (name + ".json")) << json;
  }

  /// One frame that runs exactly one fixed step.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine.tick(eng::Time::kFixedStep);
      engine.endFrame();
    }
  }

  GameObject& ball(const std::string& name, Vec2 at, float radius = 0.5f) {
    GameObject& o = engine.world.create(name);
    o.setPosition(at);
    o.add<Rigidbody2D>();
    o.add<CircleCollider2D>()->setRadius(radius);
    o.add<PhysicsContactLog>();
    return o;
  }

  GameObject& box(const std::string& name, Vec2 at, Vec2 size, float degrees = 0, bool trigger = false) {
    GameObject& o = engine.world.create(name);
    o.setPosition(at);
    o.setRotation(degrees);
    auto* c = o.add<BoxCollider2D>();
    c->setSize(size);
    c->setTrigger(trigger);
    o.add<PhysicsContactLog>();
    return o;
  }

  fs::path root_;
  eng::Engine engine{eng::EngineConfig{}};
};

const char* kDropScene = R"({"objects":[
  {"name":"Ground","position":[0,0],"components":[{"type":"BoxCollider2D","size":[10,1]},{"type":"PhysicsContactLog"}]},
  {"name":"Dot","position":[-4,3],"scale":[0,0],"components":[{"type":"BoxCollider2D"},{"type":"CircleCollider2D"}]},
  {"name":"Crate","position":[0.3,5],"components":[
    {"type":"Rigidbody2D","mass":2,"sleepMode":"Sometimes","linearDamping":-1},
    {"type":"BoxCollider2D","size":[1,1]},{"type":"PhysicsContactLog"}]}
]})";

TEST_F(PhysicsTest, SceneBodyFallsLandsOnStaticBoxAndStays) {
  std::vector<std::string> errors;
  eng::setLogSink([&](eng::LogLevel l, std::string_view t) {
    if (l == eng::LogLevel::Error) errors.emplace_back(t);
  });
  writeScene("Drop", kDropScene);
  ASSERT_TRUE(engine.scenes.loadNow("Drop"));
  // Bad values are reported with the file and keep their defaults.
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& e : errors) EXPECT_NE(e.find("Drop.json"), std::string::npos) << e;
  EXPECT_NE(errors[0].find("sleepMode"), std::string::npos);
  EXPECT_NE(errors[1].find("linearDamping"), std::string::npos);

  GameObject* crate = engine.world.find("Crate");
  auto* rb = crate->get<Rigidbody2D>();
  EXPECT_EQ(rb->sleepMode(), Rigidbody2D::SleepMode::StartAwake);
  step(25);  // half a second of free fall: about 1.2 units
  EXPECT_NEAR(crate->position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_TRUE(gJournal.empty());

  step(100);
  // Resting on the ground's top (0.5) with its own half height, within Box2D's skin.
  EXPECT_NEAR(crate->position().y, 1.0f, 0.03f);
  EXPECT_NEAR(crate->position().x, 0.3f, 1e-3f);
  EXPECT_NEAR(crate->rotation(), 0.0f, 0.01f);
  step(150);
  EXPECT_NEAR(crate->position().y, 1.0f, 0.03f);
  EXPECT_FALSE(rb->isAwake());
  EXPECT_EQ(heard(), (std::vector<std::string>{"Crate:CollisionEnter:Ground", "Ground:CollisionEnter:Crate"}));
}

TEST_F(PhysicsTest, TriggerFiresEnterOnceAndExitToBothObjectsAndTheBodyOwner) {
  box("Zone", {0, 0}, {3, 1}, 0, true);
  // The collider sits on a child: the parent's body carries it.
  GameObject& body = engine.world.create("Body");
  body.setPosition({0, 2});
  body.add<Rigidbody2D>();
  body.add<PhysicsContactLog>();
  GameObject& shape = engine.world.create("Shape", &body);
  shape.add<CircleCollider2D>()->setRadius(0.25f);
  shape.add<PhysicsContactLog>();

  step(100);
  EXPECT_LT(body.position().y, -3.0f);  // fell through: a trigger does not hold it
  EXPECT_EQ(heard(),
            (std::vector<std::string>{"Body:TriggerEnter:Zone", "Body:TriggerExit:Zone", "Shape:TriggerEnter:Zone",
                                      "Shape:TriggerExit:Zone", "Zone:TriggerEnter:Shape", "Zone:TriggerExit:Shape"}));
  ASSERT_EQ(gJournal.size(), 6u);
  for (int i = 0; i < 3; ++i) EXPECT_NE(gJournal[i].find("Enter"), std::string::npos) << gJournal[i];
}

TEST_F(PhysicsTest, HandlerDestroyingTheOtherObjectIsSafe) {
  // Two triggers the ball enters in the same step: the first destroys it.
  box("ZoneA", {0, 0}, {2, 1}, 0, true).add<Shredder>();
  box("ZoneB", {0, 0}, {2, 1}, 0, true).add<Shredder>();
  ball("Ball", {0, 1}, 0.25f);
  step(150);
  EXPECT_FALSE(anyWrong());
  EXPECT_EQ(engine.world.find("Ball"), nullptr);
  EXPECT_EQ(count("ZoneA:TriggerEnter:Ball") + count("ZoneB:TriggerEnter:Ball"), 1);
  for (const auto& e : gJournal) EXPECT_EQ(e.find("Exit:Ball"), std::string::npos) << e;
  // The body spawned inside the callback is simulated and meets the zones like any other.
  EXPECT_EQ(count("ZoneA:TriggerEnter:Spawned") + count("ZoneB:TriggerEnter:Spawned"), 1);
  EXPECT_EQ(engine.world.find("Spawned"), nullptr);
}

TEST_F(PhysicsTest, MovePositionArrivesWithinOneStep) {
  struct Case {
    Rigidbody2D::BodyType type;
    Vec2 to;
    float degrees;
  };
  const Case cases[] = {
      {Rigidbody2D::BodyType::Kinematic, {7, 0}, 0},         // past Box2D's 2-unit cap
      {Rigidbody2D::BodyType::Kinematic, {1.5f, 0.5f}, 30},  // within it: driven by velocity
      {Rigidbody2D::BodyType::Dynamic, {-7, 3}, 170},
  };
  for (const Case& c : cases) {
    GameObject& o = engine.world.create("Mover");
    auto* rb = o.add<Rigidbody2D>();
    rb->setBodyType(c.type);
    o.add<BoxCollider2D>();
    rb->movePosition(c.to);
    rb->moveRotation(c.degrees);
    step();
    EXPECT_NEAR(o.position().x, c.to.x, 1e-4f) << c.to.x;
    EXPECT_NEAR(o.position().y, c.to.y, 1e-4f) << c.to.x;
    EXPECT_NEAR(o.rotation(), c.degrees, 1e-3f) << c.to.x;
    if (c.type == Rigidbody2D::BodyType::Kinematic) {
      step();  // the move lends no velocity: it stays
      EXPECT_NEAR(o.position().x, c.to.x, 1e-4f);
      EXPECT_NEAR(rb->velocity().length(), 0.0f, 1e-6f);
    }
    engine.world.destroy(o);
    engine.endFrame();
  }
}

TEST_F(PhysicsTest, FrozenAxesHoldOnARamp) {
  struct Case {
    bool freezeRotation;
    bool freezeX;
  };
  box("Ramp", {0, 0}, {12, 1}, -30);
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    GameObject& o = engine.world.create("Crate");
    o.setPosition({0, 2});
    auto* rb = o.add<Rigidbody2D>();
    rb->setFreezeRotation(c.freezeRotation);
    rb->setFreezePositionX(c.freezeX);
    o.add<BoxCollider2D>();
    step(75);
    EXPECT_LT(o.position().y, 1.5f);  // it fell onto the ramp in every case
    if (c.freezeRotation) EXPECT_NEAR(o.rotation(), 0.0f, 1e-4f);
    else EXPECT_GT(std::fabs(o.rotation()), 5.0f);
    if (c.freezeX) EXPECT_EQ(o.position().x, 0.0f);
    else EXPECT_GT(o.position().x, 0.3f);  // slid down the slope
    engine.world.destroy(o);
    engine.endFrame();
  }
}

TEST_F(PhysicsTest, BodiesFollowObjectsMovedOrScaledByGameCode) {
  GameObject& floor = box("Floor", {0, 0}, {20, 1});
  GameObject& crate = engine.world.create("Crate");
  crate.setPosition({3, 2});
  auto* rb = crate.add<Rigidbody2D>();
  crate.add<BoxCollider2D>();
  crate.add<PhysicsContactLog>();
  step(100);
  ASSERT_FALSE(rb->isAwake());
  gJournal.clear();

  floor.setLocalScale({1.5f, 1});  // rebuilt under the crate: not a new contact
  step(50);
  EXPECT_TRUE(gJournal.empty());
  EXPECT_NEAR(crate.position().y, 1.0f, 0.03f);
  ASSERT_FALSE(rb->isAwake());

  floor.setPosition({0, -2});  // the sleeping crate wakes and follows it down
  step(100);
  EXPECT_NEAR(crate.position().y, -1.0f, 0.03f);
  EXPECT_EQ(count("Crate:CollisionExit:Floor"), 1);
  EXPECT_EQ(count("Crate:CollisionEnter:Floor"), 1);

  floor.setLocalScale({0.1f, 1});  // now spans x -1..1: the crate at x 3 drops off
  step(100);
  EXPECT_LT(crate.position().y, -5.0f);
  EXPECT_EQ(count("Crate:CollisionExit:Floor"), 2);

  rb->setVelocity({0, 0});
  crate.setPosition({0, 10});  // the body is teleported with its object
  step();
  EXPECT_GT(crate.position().y, 9.9f);
  EXPECT_LT(crate.position().y, 10.0f);
  EXPECT_NEAR(crate.position().x, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, OverlapPointIsExactGeometryWithoutStepping) {
  // Box: at (1,2), turned 90 degrees, scale (2,3), offset (0.5,0) -> centre (1,3),
  // spanning x -0.5..2.5 and y 2..4. Circle: at (-3,0), turned 90, scale (0.5,2),
  // offset (0,1) -> centre (-5,0), radius 2.
  GameObject& b = engine.world.create("Box");
  b.setPosition({1, 2});
  b.setRotation(90);
  b.setLocalScale({2, 3});
  b.add<BoxCollider2D>()->setOffset({0.5f, 0});
  GameObject& c = engine.world.create("Circle");
  c.setPosition({-3, 0});
  c.setRotation(90);
  c.setLocalScale({0.5f, 2});
  auto* cc = c.add<CircleCollider2D>();
  cc->setRadius(1);
  cc->setOffset({0, 1});
  struct Case {
    Vec2 p;
    bool inBox;
    bool inCircle;
  };
  const Case cases[] = {
      {{1, 3}, true, false},       {{2.4f, 2.1f}, true, false}, {{-0.4f, 3.9f}, true, false},
      {{2.6f, 3}, false, false},   {{1, 4.1f}, false, false},   {{1.5f, 1.9f}, false, false},
      {{-5, 1.9f}, false, true},   {{-3.1f, 0}, false, true},   {{-2.9f, 0}, false, false},
      {{-3, 2}, false, false},     {{-5, -2.1f}, false, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(b.get<BoxCollider2D>()->overlapPoint(k.p), k.inBox) << k.p.x << "," << k.p.y;
    EXPECT_EQ(cc->overlapPoint(k.p), k.inCircle) << k.p.x << "," << k.p.y;
  }

  // Without a size, a box takes its sprite's; the query puts the top-most first.
  eng::SpriteAsset card{"Test/Card", {2, 3}, true};
  auto addCard = [&](const char* name, int order) -> GameObject& {
    GameObject& o = engine.world.create(name);
    o.setPosition({10, 0});
    auto* sr = o.add<eng::SpriteRenderer>();
    sr->setSprite(&card);
    sr->setSortingOrder(order);
    o.add<BoxCollider2D>();
    return o;
  };
  GameObject& high = addCard("High", 5);
  GameObject& low = addCard("Low", 1);
  GameObject& lowLater = addCard("LowLater", 1);
  addCard("Hidden", 9).setActive(false);
  const auto hits = engine.physics.overlapPoint(engine.world, {10.9f, 1.4f});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(&hits[0]->gameObject(), &high);
  EXPECT_EQ(&hits[1]->gameObject(), &lowLater);
  EXPECT_EQ(&hits[2]->gameObject(), &low);
  EXPECT_TRUE(engine.physics.overlapPoint(engine.world, {11.1f, 0}).empty());
}

TEST_F(PhysicsTest, RemovedColliderAndHiddenObjectStopColliding) {
  box("Floor", {0, 0}, {20, 1});
  GameObject& a = ball("A", {-2, 3});
  GameObject& b = ball("B", {2, 3});
  step(150);
  ASSERT_EQ(count("A:CollisionEnter:Floor"), 1);
  ASSERT_EQ(count("B:CollisionEnter:Floor"), 1);
  ASSERT_FALSE(a.get<Rigidbody2D>()->isAwake());
  gJournal.clear();

  a.removeComponent(a.get<CircleCollider2D>());
  b.setActive(false);
  step(100);
  EXPECT_LT(a.position().y, -3.0f);  // nothing holds it any more
  EXPECT_NEAR(b.position().y, 1.0f, 0.03f);
  EXPECT_TRUE(gJournal.empty());  // contacts end silently; nothing from or about them

  b.setActive(true);
  step(50);
  EXPECT_NEAR(b.position().y, 1.0f, 0.03f);
  EXPECT_EQ(heard(), (std::vector<std::string>{"B:CollisionEnter:Floor", "Floor:CollisionEnter:B"}));
}

TEST_F(PhysicsTest, SceneClearWithLiveBodiesThenSteppingIsSafe) {
  writeScene("Drop", kDropScene);
  eng::setLogSink([](eng::LogLevel, std::string_view) {});
  GameObject& keeper = ball("Keeper", {20, 0});
  engine.world.keepAcrossLoads(keeper);
  ASSERT_TRUE(engine.scenes.loadNow("Drop"));
  step(100);  // the crate rests on the ground, in contact
  const float keeperY = keeper.position().y;
  ASSERT_TRUE(engine.scenes.loadNow("Drop"));
  step(100);
  // The new scene's crate lands as the first did, on the new ground only.
  EXPECT_NEAR(engine.world.find("Crate")->position().y, 1.0f, 0.03f);
  EXPECT_LT(keeper.position().y, keeperY - 5.0f);  // kept across the load, still simulated
  engine.world.clearScene();
  step(10);
  // No ground left behind: a new ball falls straight through where it was.
  GameObject& probe = ball("Probe", {0.3f, 3});
  step(100);
  EXPECT_LT(probe.position().y, -3.0f);
  EXPECT_FALSE(anyWrong());
}

TEST_F(PhysicsTest, ColliderGroupsDecideWhatTouchesAndGroupChangesApplyAtTheNextStep) {
  // A ball dropped onto a ledge: the same group above 0 passes through, without a contact.
  struct Case {
    int ball, ledge;
    bool lands;
  } const cases[] = {{0, 0, true}, {1, 0, true}, {0, 1, true}, {1, 2, true}, {1, 1, false}, {7, 7, false}};
  for (const Case& c : cases) {
    gJournal.clear();
    GameObject& ledge = box("Ledge", {0, 0}, {4, 1});
    ledge.get<BoxCollider2D>()->setNoContactGroup(c.ledge);
    GameObject& b = ball("B", {0, 2});
    b.get<CircleCollider2D>()->setNoContactGroup(c.ball);
    step(60);
    EXPECT_EQ(b.position().y > 0.5f, c.lands) << c.ball << " on " << c.ledge << ": " << b.position().y;
    EXPECT_EQ(count("B:CollisionEnter:Ledge"), c.lands ? 1 : 0) << c.ball << " on " << c.ledge;
    engine.world.destroy(ledge);
    engine.world.destroy(b);
    step();
  }
  // Leaving the group lets a resting ball fall through; joining it afterwards does nothing more.
  GameObject& ledge = box("Ledge", {0, 0}, {4, 1});
  GameObject& b = ball("B", {0, 2});
  step(60);
  ASSERT_GT(b.position().y, 0.5f);
  b.get<CircleCollider2D>()->setNoContactGroup(3);
  ledge.get<BoxCollider2D>()->setNoContactGroup(3);
  step(60);
  EXPECT_LT(b.position().y, -1.0f);
}

TEST_F(PhysicsTest, ANeverSleepingBodyStaysAwakeAtRest) {
  box("Floor", {0, 0}, {8, 1});
  GameObject& dozer = ball("Dozer", {-2, 1.6f});
  GameObject& waker = ball("Waker", {2, 1.6f});
  waker.get<Rigidbody2D>()->setSleepMode(Rigidbody2D::SleepMode::NeverSleep);
  step(300);  // both have long come to rest
  EXPECT_FALSE(dozer.get<Rigidbody2D>()->isAwake());
  EXPECT_TRUE(waker.get<Rigidbody2D>()->isAwake());
  EXPECT_EQ(waker.get<Rigidbody2D>()->sleepMode(), Rigidbody2D::SleepMode::NeverSleep);
}

}  // namespace
