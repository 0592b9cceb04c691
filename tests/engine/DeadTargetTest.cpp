// Deferred work whose target dies first: an object destroyed or a component
// removed in the middle of a chain (a sequence, a tween's completion, a timed
// call, a call by name, an animation event). Each case frees the target at the
// end of a frame and lets the work fall due afterwards, so a pointer kept
// across frames would be followed into freed memory (the sanitizer build
// reports it); instead the work is skipped.
#include <gtest/gtest.h>

#include "platform/motion/Animation.h"
#include "platform/res/Assets.h"
#include "platform/scene/Ref.h"
#include "scenes/FruitsPositionSet.h"
#include "scenes/MixingScene.h"
#include "shell/LoadingScene.h"
#include "support/TestEngine.h"

namespace {

using eng::GameObject;

TEST(DeadTarget, MilkTaskStopsWhenTheBottleIsDestroyedWhilePouring) {
  test::TestEngine e;
  auto* scene = e->world.create("MixingScene").add<game::MixingScene>();
  GameObject& shelf = e->world.create("SideShelf");
  GameObject& bottle = e->world.create("MilkBottle", &shelf);
  e->world.create("Lid", &bottle);
  e->world.create("Milk", &bottle);
  GameObject& layer = e->world.create("MilkLayer");
  layer.setLocalScale({0.0f, 0.0f});
  GameObject& sugar = e->world.create("SugarBowl");
  sugar.setActive(false);
  scene->SideShelf = shelf;
  scene->milkBottle = bottle;
  scene->MilkLayer = layer;
  scene->SugarBowl = sugar;
  e.seconds(2.0f);  // the shelf has come in
  scene->MilkBottleWorking();
  e.seconds(1.0f);  // tipped, the layer growing
  e->world.destroy(bottle);
  e.seconds(4.0f);  // past the layer's end, the righting, the hop and the shelf's moves
  EXPECT_LT(layer.localScale().x, 1.0f);  // the task stopped with its tool
  EXPECT_FALSE(sugar.activeSelf());
  EXPECT_EQ(e->sequences.count(), 0u);
}

TEST(DeadTarget, FruitPieceHopAndSortSkipOnceItsComponentIsRemoved) {
  test::TestEngine e;
  GameObject& piece = e->world.create("Piece");
  auto* scatter = piece.add<game::FruitsPositionSet>();
  e.frames(2);  // started: the hop (0.6 s at the soonest) and the sort wait (0.5 s) are on
  piece.removeComponent(scatter);
  e.seconds(2.0f);
  EXPECT_EQ(e->tweens.count(), 0u);
  EXPECT_EQ(e->scheduler.pending(), 0u);
}

TEST(DeadTarget, TheLoadingBarsSecondFillLoadsNothingOnceTheControllerIsRemoved) {
  test::TestEngine e;
  game::LoadingScene::SceneName = "MainMenu";
  ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
  e.seconds(2.5f);  // the first fill (2 s) is done and the second one runs
  const eng::Ref<game::LoadingScene> loading = e->world.findComponent<game::LoadingScene>();
  ASSERT_TRUE(loading);
  loading->gameObject().removeComponent(loading.get());
  e.seconds(3.0f);  // past the second fill's end
  EXPECT_EQ(e->scenes.activeScene(), "LoadingScene");
}

class Receiver : public eng::Component {
  RT_COMPONENT(Receiver)
 public:
  Receiver() {
    handler("Halfway", [this] {
      ++heard;
      if (GameObject* t = target.get()) t->setName("Touched");
    });
    handler("Later", [this] { ++heard; });
  }
  eng::Ref<GameObject> target;
  int heard = 0;
};

TEST(DeadTarget, CallByNameToARemovedComponentIsDropped) {
  test::TestEngine e;
  GameObject& o = e->world.create("O");
  auto* r = o.add<Receiver>();
  e->scheduler.invoke(*r, "Later", 0.5f);
  e->scheduler.invokeRepeating(*r, "Later", 0.1f, 0.1f);
  e.frames(1);
  o.removeComponent(r);
  e.seconds(1.0f);
  EXPECT_EQ(e->scheduler.pending(), 0u);
}

TEST(DeadTarget, AnimationEventReceiverFindsItsDestroyedTargetGone) {
  test::TestEngine e;
  eng::Assets::setRoot(RT_FIXTURES);
  GameObject& o = e->world.create("O");
  auto* r = o.add<Receiver>();
  GameObject& victim = e->world.create("Victim");
  r->target = victim;
  auto* anim = o.add<eng::Animation>();
  anim->setClips({"Beat"});
  anim->play("Beat");
  e.frames(5);
  e->world.destroy(victim);
  e.seconds(1.0f);
  EXPECT_EQ(r->heard, 1);
}

TEST(DeadTarget, TweenAndTimerNamingAGoneObjectAreSkipped) {
  // What a deferred action touches, named with dependsOn; the action itself keeps a pointer,
  // as the chains of old did, and is never run once the object is gone.
  struct Case {
    const char* name;
    void (*start)(eng::Engine&, GameObject& owner, GameObject& other, int& ran);
  };
  const Case cases[] = {
      {"tween completion",
       [](eng::Engine& en, GameObject& owner, GameObject& other, int& ran) {
         GameObject* o = &other;
         en.tweens.localMoveX(owner, 1.0f, 0.5f).dependsOn(other).onComplete([o, &ran] {
           o->setName("Touched");
           ++ran;
         });
       }},
      {"timed call",
       [](eng::Engine& en, GameObject& owner, GameObject& other, int& ran) {
         GameObject* o = &other;
         en.scheduler.after(owner, 0.5f, [o, &ran] {
           o->setName("Touched");
           ++ran;
         }).dependsOn(other);
       }},
      {"sequence",
       [](eng::Engine& en, GameObject& owner, GameObject& other, int& ran) {
         GameObject* o = &other;
         eng::Sequence s(owner);
         s.dependsOn(other).wait(0.5f).call([o, &ran] {
           o->setName("Touched");
           ++ran;
         });
         en.sequences.run(std::move(s));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine e;
    GameObject& owner = e->world.create("Owner");
    GameObject& other = e->world.create("Other");
    int ran = 0;
    c.start(*e, owner, other, ran);
    e.frames(5);
    e->world.destroy(other);
    e.seconds(1.0f);
    EXPECT_EQ(ran, 0);
    // The same with the object left alive runs once.
    GameObject& kept = e->world.create("Kept");
    c.start(*e, owner, kept, ran);
    e.seconds(1.0f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(kept.name(), "Touched");
  }
}

}  // namespace
