// The two picking games in process: the bar's float steps at the goal, a scene
// with too few fruit, the basket's turns, where a caught fruit sits, what the
// floor and the miss zone do, objects of other tags, a second tap, and a
// missing outcome picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "minigames/PickGame.h"
#include "platform/motion/Animation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/Assets.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIImage.h"
#include "shell/SplashDestroy.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using eng::GameObject;
using eng::Ref;

struct Member {
  const char* scene;
  const char* controller;
  const char* tapHandler;
  int toWin;
  float afterLast;   // the bar after the winning catch: the float sum, held within 0..1
  float beforeLast;  // and one catch earlier
  float bound;
  float radius, offsetY;  // the fruit's body, a circle below its origin, before the fruit's scale
  std::function<std::vector<Ref<GameObject>>&(GameObject&)> list;
  std::function<bool(GameObject&)> complete;  // the class-wide gameComplete
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.scene; }

const Member kMembers[] = {
    // 0.02 fifty times in single precision is 0.9999996: short of 1, past 0.997.
    {"GrapesMiniGame", "GraphsMiniGame", "GraphsCollect", 50, 0.9999996f, 0.98f, 3.0f, 0.45f, -0.1f,
     [](GameObject& o) -> std::vector<Ref<GameObject>>& { return o.get<game::GraphsMiniGame>()->fruits; },
     [](GameObject&) { return game::GraphsMiniGame::gameComplete; }},
    // 0.1 ten times is 1.0000001, which the image holds at 1.
    {"StrawbarryMiniGame", "StrawbarryMiniGame", "StrawbarryBtnCollect", 10, 1.0f, 0.9f, 3.59f, 0.56f, -0.7f,
     [](GameObject& o) -> std::vector<Ref<GameObject>>& { return o.get<game::StrawbarryMiniGame>()->fruits; },
     [](GameObject&) { return game::StrawbarryMiniGame::gameComplete; }},
};

int count(const test::TestEngine& e, const std::string& line) {
  int n = 0;
  for (const auto& l : e.lines()) n += l == line;
  return n;
}

class PickMembers : public ::testing::TestWithParam<Member> {
 protected:
  /// Loads the scene, lets `edit` change the controller before its start, and presses OK.
  void play(const std::function<void(std::vector<Ref<GameObject>>&)>& edit = {}) {
    ASSERT_TRUE(e->scenes.loadNow(GetParam().scene));
    controller = e->world.find(GetParam().controller);
    ASSERT_NE(controller, nullptr);
    if (edit) edit(fruits());
    e.seconds(0.6f);
    ASSERT_TRUE(controller->components().front()->callHandler("OkBtn", 0));
    zone = e->world.find("Basket/FruitsCollect");
    ASSERT_NE(zone, nullptr);
  }
  std::vector<Ref<GameObject>>& fruits() { return GetParam().list(*controller); }
  float fill() { return e->world.find("fillingBar")->get<eng::UIImage>()->fillAmount(); }
  /// A tap on the fruit once it hangs at `at`.
  void drop(GameObject& fruit, eng::Vec2 at) {
    fruit.setPosition(at);
    for (auto& c : fruit.components()) c->callHandler(GetParam().tapHandler, 0);
  }
  /// Drops the fruit just over the basket and waits for the catch.
  void catchIt(GameObject& fruit) {
    drop(fruit, zone->position() + eng::Vec2{0, 2.0f});
    for (int i = 0; i < 60 && fruit.parent() != zone; ++i) e.frames(1);
    ASSERT_EQ(fruit.parent(), zone) << fruit.name();
  }
  std::string title() {
    const GameObject* band = e->world.find("FinalTitle");
    return band && band->get<eng::Label>() ? band->get<eng::Label>()->text() : "(no title)";
  }
  /// Where the basket is not.
  eng::Vec2 away() { return {zone->position().x > 0 ? -4.5f : 4.5f, zone->position().y + 1.5f}; }

  test::TestEngine e;
  GameObject* controller = nullptr;
  GameObject* zone = nullptr;
};

TEST_P(PickMembers, TheWinningCatchEmptiesTheListAndStillWins) {
  const Member& m = GetParam();
  play([&](std::vector<Ref<GameObject>>& list) { list.resize(m.toWin); });
  std::vector<GameObject*> left;
  for (auto& r : fruits()) left.push_back(r.get());
  for (int i = 0; i + 1 < m.toWin; ++i) catchIt(*left[i]);
  EXPECT_NEAR(fill(), m.beforeLast, 1e-5);
  EXPECT_EQ(fruits().size(), 1u);
  EXPECT_FALSE(m.complete(*controller));
  EXPECT_EQ(count(e, "info: Next Scene"), 0);
  catchIt(*left.back());
  e.frames(1);
  EXPECT_EQ(fill(), m.afterLast);
  EXPECT_TRUE(fruits().empty());
  EXPECT_TRUE(m.complete(*controller));
  EXPECT_EQ(count(e, "info: Next Scene"), 1);
  EXPECT_EQ(count(e, "info: Game Replay"), 0) << "the empty list does not make it a loss";
  EXPECT_TRUE(e->world.find("FinalPopup")->activeInHierarchy());
  EXPECT_FALSE(e->world.find("bar")->activeSelf());
  EXPECT_EQ(e->world.find("popupImage")->get<eng::UIImage>()->sprite()->path, "MainMenu/Ui/PopUps/Level Complete");
  EXPECT_EQ(title(), "Well done!");
  EXPECT_FALSE(e.logged("warning:")) << "the scene as loaded had enough";
}

TEST_P(PickMembers, TooFewFruitIsAWarningAtLoadAndCanOnlyLose) {
  const Member& m = GetParam();
  play([&](std::vector<Ref<GameObject>>& list) { list.resize(m.toWin - 1); });
  const std::string warning = std::string("warning: scenes/") + m.scene + ".json: " + std::to_string(m.toWin - 1);
  int warned = 0;
  for (const auto& l : e.lines()) warned += l.rfind(warning, 0) == 0 && l.find("can only be lost") != std::string::npos;
  EXPECT_EQ(warned, 1);
  std::vector<GameObject*> left;
  for (auto& r : fruits()) left.push_back(r.get());
  for (GameObject* f : left) catchIt(*f);
  e.frames(1);
  EXPECT_NEAR(fill(), m.beforeLast, 1e-5);
  EXPECT_EQ(count(e, "info: Game Replay"), 1);
  EXPECT_EQ(count(e, "info: Next Scene"), 0);
  EXPECT_TRUE(e->world.find("bar")->activeSelf()) << "the bar stays on a loss";
  EXPECT_EQ(e->world.find("popupImage")->get<eng::UIImage>()->sprite()->path, "MainMenu/Ui/PopUps/Level Failed");
  EXPECT_EQ(title(), "Try again!");
}

// A fruit counts as caught as soon as its body grazes the zone across the
// basket's mouth, wherever along it and however it has turned; it then sits
// upright inside the mouth, its body's bottom on the zone's bottom.
TEST_P(PickMembers, ACaughtFruitSitsUprightInsideTheBasketsMouth) {
  const Member& m = GetParam();
  play();
  // The basket stands still, so only where the fruit falls decides.
  GameObject* basket = e->world.find("Basket");
  for (auto& comp : basket->components())
    if (comp->type().ends_with("Basket")) basket->removeComponent(comp.get());
  const auto* box = zone->get<eng::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  const eng::Vec2 half = box->size() * 0.5f;
  const float step = m.beforeLast / static_cast<float>(m.toWin - 1);
  struct Case {
    const char* where;
    float past;  // the body's centre beyond the zone's end, in body radii (0: over the middle)
    float turned;
  } const cases[] = {{"over the middle", 0.0f, 0.0f},
                     {"grazing the left end", -0.6f, 0.0f},
                     {"grazing the right end, turned", 0.6f, 35.0f},
                     {"over the middle, turned", 0.0f, -60.0f}};
  int caught = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    GameObject* fruit = fruits().back().get();
    const float r = m.radius * fruit->lossyScale().x;
    const float x = c.past == 0.0f ? 0.0f : (c.past > 0 ? half.x : -half.x) + c.past * r;
    fruit->setRotation(c.turned);
    const eng::Vec2 toBody = fruit->transformPoint({0, m.offsetY}) - fruit->position();
    drop(*fruit, zone->transformPoint(box->offset() + eng::Vec2{x, 2.0f}) - toBody);
    for (int i = 0; i < 60 && fruit->parent() != zone; ++i) e.frames(1);
    ASSERT_EQ(fruit->parent(), zone) << "a graze is a catch";
    ++caught;
    EXPECT_NEAR(fill(), caught * step, 1e-5);
    e.seconds(0.4f);  // the basket's squash is over
    EXPECT_EQ(fruit->rotation(), 0.0f);
    const eng::Vec2 centre = zone->inverseTransformPoint(fruit->transformPoint({0, m.offsetY}));
    EXPECT_LE(std::abs(centre.x - box->offset().x), half.x - r + 1e-4f) << "inside the mouth";
    EXPECT_NEAR(centre.y - r, box->offset().y - half.y, 1e-4f) << "resting on the zone's bottom";
  }
}

TEST_P(PickMembers, TheBasketTurnsOnceStrictlyBeyondItsBoundAtTwoUnitsASecond) {
  const Member& m = GetParam();
  play();
  GameObject* basket = e->world.find("Basket");
  const float y = basket->position().y;
  e.seconds(1.0f);
  EXPECT_NEAR(basket->position().x, 2.0f, 0.1f);
  float hi = -99, lo = 99;
  for (int i = 0; i < 60 * 8; ++i) {
    e.frames(1);
    hi = std::max(hi, basket->position().x);
    lo = std::min(lo, basket->position().x);
    ASSERT_EQ(basket->position().y, y);
  }
  // It may overshoot the bound by one step of 0.04, never more.
  EXPECT_GT(hi, m.bound);
  EXPECT_LE(hi, m.bound + 0.0401f);
  EXPECT_LT(lo, -m.bound);
  EXPECT_GE(lo, -m.bound - 0.0401f);
}

TEST_P(PickMembers, AFruitThatMissesIsForgottenAndAnotherTagIsIgnored) {
  const Member& m = GetParam();
  play();
  const size_t before = fruits().size();
  const Ref<GameObject> fruit(fruits().back().get());
  drop(*fruit, away());
  // Something of another tag through the basket and down to the floor or the miss zone.
  GameObject& pebble = e->world.create("Pebble");
  pebble.setPosition(zone->position() + eng::Vec2{0, 1.2f});
  pebble.add<eng::Rigidbody2D>();
  pebble.add<eng::CircleCollider2D>()->setRadius(0.3f);
  pebble.add<eng::SpriteRenderer>();
  const Ref<GameObject> kept(&pebble);
  e.seconds(1.5f);
  EXPECT_EQ(fruits().size(), before - 1) << "the missed fruit is forgotten";
  EXPECT_EQ(fill(), 0.0f);
  // A missed strawberry is gone; a missed bunch lies squashed on the floor.
  if (std::string(m.scene) == "StrawbarryMiniGame") {
    EXPECT_FALSE(fruit);
  } else {
    EXPECT_NE(fruit->get<game::SplashDestroy>(), nullptr);
  }
  ASSERT_TRUE(kept) << "not taken by the miss zone";
  EXPECT_EQ(kept->parent(), nullptr) << "not caught";
  EXPECT_EQ(kept->get<game::SplashDestroy>(), nullptr) << "not squashed";
  EXPECT_FALSE(m.complete(*controller));
}

TEST_P(PickMembers, ASecondTapOnAFallingFruitSetsItsSpeedAgain) {
  play();
  GameObject* fruit = fruits().front().get();
  const std::string name = fruit->name();
  drop(*fruit, fruit->position());
  auto* rb = fruit->get<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->velocity().y, -5.0f);
  EXPECT_TRUE(rb->continuous());
  EXPECT_EQ(rb->sleepMode(), eng::Rigidbody2D::SleepMode::NeverSleep);
  if (auto* anim = fruit->get<eng::Animation>()) {
    EXPECT_FALSE(anim->enabled()) << "the hanging clip lets go";
  }
  e.frames(12);
  ASSERT_LT(rb->velocity().y, -6.0f) << "gravity has sped it up";
  drop(*fruit, fruit->position());
  EXPECT_EQ(rb->velocity().y, -5.0f);
  int bodies = 0;
  for (auto& c : fruit->components()) bodies += dynamic_cast<eng::Rigidbody2D*>(c.get()) != nullptr;
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(count(e, "info: " + name), 2);
}

INSTANTIATE_TEST_SUITE_P(Picking, PickMembers, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& p) { return std::string(p.param.scene); });

TEST(GrapesFloor, ABunchOnTheFloorLiesFlatInItsColourFadesAndGoes) {
  struct Case {
    const char* tag;
    const char* squashed;
  } const cases[] = {{"BlueGraphes", "GrapesMiniGame/SquashedBlue"}, {"RedGraphes", "GrapesMiniGame/SquashedRed"}};
  for (const Case& c : cases) {
    test::TestEngine e;
    ASSERT_TRUE(e->scenes.loadNow("GrapesMiniGame"));
    e.seconds(0.6f);
    auto* game = e->world.find("GraphsMiniGame")->get<game::GraphsMiniGame>();
    game->OkBtn();
    GameObject* bunch = nullptr;
    for (auto& r : game->fruits)
      if (r->tag() == c.tag) bunch = r.get();
    ASSERT_NE(bunch, nullptr);
    const std::string name = bunch->name();
    bunch->setPosition({-4.6f, -3.0f});  // left of the basket, which sweeps rightwards first
    for (auto& comp : bunch->components()) comp->callHandler("GraphsCollect", 0);
    bunch->get<eng::Rigidbody2D>()->setAngularVelocity(200);  // it turns on the way down
    for (int i = 0; i < 120 && bunch->get<eng::Rigidbody2D>(); ++i) e.frames(1);
    ASSERT_EQ(bunch->get<eng::Rigidbody2D>(), nullptr) << c.tag;
    e.frames(1);
    EXPECT_EQ(bunch->get<eng::CircleCollider2D>(), nullptr);
    EXPECT_EQ(bunch->localRotation(), 0.0f);
    EXPECT_EQ(bunch->get<eng::SpriteRenderer>()->sprite()->path, c.squashed);
    EXPECT_NE(bunch->get<game::SplashDestroy>(), nullptr);
    EXPECT_NEAR(bunch->position().y - 0.616f, -5.45f, 0.1f) << "it lies on the floor";
    EXPECT_EQ(game->fruits.size(), 95u);
    const eng::Vec2 at = bunch->position();
    e.seconds(0.45f);
    EXPECT_EQ(bunch->get<eng::SpriteRenderer>()->color().a, 1.0f) << "shown for half a second";
    EXPECT_EQ(bunch->position(), at) << "it stays where it landed";
    e.seconds(0.6f);
    EXPECT_LT(bunch->get<eng::SpriteRenderer>()->color().a, 0.7f);
    e.seconds(0.6f);
    EXPECT_EQ(e->world.find(name), nullptr) << "gone after the fade";
  }
}

// An asset folder that is the game's own but for the lost-game picture.
class WithoutFailedPicture {
 public:
  WithoutFailedPicture() : root_(fs::temp_directory_path() / ("rt-nopicture-" + std::to_string(::getpid()))) {
    const fs::path from = RT_TEST_ASSETS;
    fs::remove_all(root_);
    mirror(from, root_, {"sprites", "sprites/MainMenu", "sprites/MainMenu/Ui", "sprites/MainMenu/Ui/PopUps"}, from);
    fs::remove(root_ / "sprites/MainMenu/Ui/PopUps/Level Failed.svg");
    eng::Assets::setRoot(root_.string() + "/");
  }
  ~WithoutFailedPicture() {
    eng::Assets::setRoot(RT_TEST_ASSETS);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  // Links every entry of `from` into `to`, descending into the folders listed.
  static void mirror(const fs::path& from, const fs::path& to, const std::vector<std::string>& open, const fs::path& base) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
      const std::string rel = fs::relative(entry.path(), base).string();
      if (std::find(open.begin(), open.end(), rel) != open.end())
        mirror(entry.path(), to / entry.path().filename(), open, base);
      else
        fs::create_symlink(entry.path(), to / entry.path().filename());
    }
  }
  fs::path root_;
};

TEST(PickOutcome, AMissingOutcomePictureIsAnErrorAndThePopupStillWorks) {
  test::TestEngine e;
  WithoutFailedPicture assets;
  ASSERT_TRUE(e->scenes.loadNow("StrawbarryMiniGame"));
  auto* game = e->world.find("StrawbarryMiniGame")->get<game::StrawbarryMiniGame>();
  game->fruits.resize(1);
  e.seconds(0.6f);
  game->OkBtn();
  GameObject* last = game->fruits[0].get();
  const float basketX = e->world.find("Basket")->position().x;
  last->setPosition({basketX > 0 ? -4.5f : 4.5f, -2.0f});
  for (auto& c : last->components()) c->callHandler("StrawbarryBtnCollect", 0);
  e.seconds(1.0f);
  EXPECT_TRUE(e.logged("info: Game Replay"));
  EXPECT_TRUE(e.logged("error: Sprite \"MainMenu/Ui/PopUps/Level Failed\" not found"));
  EXPECT_TRUE(e->world.find("FinalPopup")->activeInHierarchy());
  EXPECT_EQ(e->world.find("popupImage")->get<eng::UIImage>()->sprite(), nullptr);
  game->NextBtnPress();
  e.seconds(0.7f);
  EXPECT_EQ(e->scenes.activeScene(), "LoadingScene");
}

}  // namespace
