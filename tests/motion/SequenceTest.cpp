// Sequences: steps in order, parallel and launched tweens, waits, clip and
// event waits, a stopped clock, and stopping cleanly with the owner, a
// dependency or a step's target, saying so and running the final step.
#include "platform/motion/Sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/motion/Animation.h"
#include "platform/res/Assets.h"
#include "support/TestEngine.h"

namespace {

using eng::GameObject;
using eng::Sequence;

// The local x to `to` over `seconds`, linear.
Sequence::MakeTween slideX(float to, float seconds) {
  return [=](eng::Tweener& tw, GameObject& o) -> eng::Tween& { return tw.localMoveX(o, to, seconds).ease(eng::Ease::Linear); };
}

class Marker : public eng::Component {
  RT_COMPONENT(Marker)
};

// An owner, two objects to move, and the calls made with the frame of each.
struct Stage {
  Stage() { eng::Assets::setRoot(RT_FIXTURES); }
  test::TestEngine e;
  GameObject& owner = e->world.create("Owner");
  GameObject& a = e->world.create("A");
  GameObject& b = e->world.create("B");
  std::vector<std::pair<std::string, uint64_t>> marks;

  std::function<void()> mark(std::string label) {
    return [this, label] { marks.emplace_back(label, e->frame()); };
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const auto& m : marks) out.push_back(m.first);
    return out;
  }
  uint64_t frameOf(const std::string& label) const {
    for (const auto& m : marks)
      if (m.first == label) return m.second;
    return 0;
  }
  // An Animation on `o` that may play the fixture clip "Beat" (0.5 s, event "Halfway" at 0.25 s).
  eng::Animation* animated(GameObject& o) {
    auto* anim = o.add<eng::Animation>();
    anim->setClips({"Beat"});
    anim->setPlayAutomatically(false);
    return anim;
  }
};

using Labels = std::vector<std::string>;

TEST(Sequence, StepsRunInOrderEachWhenTheOneBeforeEnds) {
  Stage t;
  Sequence s(t.owner);
  s.call(t.mark("first"))
      .tween(t.a, slideX(3.0f, 0.5f))
      .call(t.mark("tweened"))
      .wait(0.25f)
      .call(t.mark("waited"))
      .tween(t.a, slideX(0.0f, 0.5f))
      .call(t.mark("back"));
  t.e->sequences.run(std::move(s));
  EXPECT_EQ(t.labels(), Labels{"first"});  // at once, up to the first step that waits
  t.e.seconds(2.0f);
  EXPECT_EQ(t.labels(), (Labels{"first", "tweened", "waited", "back"}));
  // 30 frames of tween, 15 of waiting, then a tween from where the first left the object; timers
  // fire before tweens update, so a tween begun by a wait's end has its first frame at once.
  EXPECT_EQ(t.frameOf("tweened"), 30u);
  EXPECT_EQ(t.frameOf("waited"), 45u);
  EXPECT_EQ(t.frameOf("back"), 74u);
  EXPECT_FLOAT_EQ(t.a.localPosition().x, 0.0f);
  EXPECT_EQ(t.e->sequences.count(), 0u);
}

TEST(Sequence, ParallelTweensAreAwaitedTogetherAndALaunchedOneIsNot) {
  struct Case {
    const char* name;
    bool launch;         // b's tween launched before a's, instead of run with it
    uint64_t nextFrame;  // when the step after them runs
  };
  const Case cases[] = {{"with", false, 60}, {"launch", true, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage t;
    Sequence s(t.owner);
    if (c.launch) s.launch(t.b, slideX(2.0f, 1.0f)).tween(t.a, slideX(1.0f, 0.5f));
    else s.tween(t.a, slideX(1.0f, 0.5f)).with(t.b, slideX(2.0f, 1.0f));
    s.call(t.mark("next"));
    t.e->sequences.run(std::move(s));
    t.e.seconds(0.25f);
    EXPECT_NEAR(t.a.localPosition().x, 0.5f, 1e-4f);  // both move at once
    EXPECT_NEAR(t.b.localPosition().x, 0.5f, 1e-4f);
    t.e.seconds(1.0f);
    EXPECT_EQ(t.frameOf("next"), c.nextFrame);
    EXPECT_FLOAT_EQ(t.b.localPosition().x, 2.0f);  // a launched tween still runs to its end
  }
}

TEST(Sequence, EventWaitEndsAtTheEventAndClipWaitWithTheClip) {
  Stage t;
  eng::Animation* anim = t.animated(t.a);
  Sequence s(t.owner);
  s.call([anim] { anim->play("Beat"); })
      .waitEvent(t.a, "Halfway")
      .call(t.mark("halfway"))
      .play(t.a, "Beat")
      .call(t.mark("clip over"));
  t.e->sequences.run(std::move(s));
  t.e.frames(20);
  ASSERT_EQ(t.labels(), Labels{"halfway"});
  EXPECT_EQ(t.frameOf("halfway"), 15u);
  // The waiting step counts as the event's handler.
  EXPECT_FALSE(t.e.logged("no component handles event"));
  t.e.seconds(1.0f);
  ASSERT_EQ(t.labels(), (Labels{"halfway", "clip over"}));
  EXPECT_EQ(t.frameOf("clip over"), 45u);  // played again from frame 15, 30 frames long
  EXPECT_EQ(anim->eventCount("Halfway"), 2u);
}

TEST(Sequence, StopsCleanlyWhenWhatItNeedsGoesMidwaySayingWhatWentAndRunningItsFinalStep) {
  // Each case takes something away while the tween of a is halfway.
  struct Case {
    const char* name;
    std::function<void(Stage&, Marker&, eng::SequenceId)> takeAway;
    bool tweenStops;      // the running tween on a stops where it is (a itself may be gone)
    bool finallyRuns;     // not once the owner is gone: the final step may use it
    const char* warning;  // the console warning, or null for none
  };
  const Case cases[] = {
      {"owner object destroyed", [](Stage& t, Marker&, eng::SequenceId) { t.e->world.destroy(t.owner); }, true, false,
       nullptr},
      {"owner component removed", [](Stage& t, Marker& m, eng::SequenceId) { t.owner.removeComponent(&m); }, true,
       false, nullptr},
      {"dependency destroyed", [](Stage& t, Marker&, eng::SequenceId) { t.e->world.destroy(t.b); }, true, true,
       "warning: Sequence of \"Owner\" stopped: \"B\" is gone"},
      {"step target destroyed", [](Stage& t, Marker&, eng::SequenceId) { t.e->world.destroy(t.a); }, false, true,
       "warning: Sequence of \"Owner\" stopped: \"A\" is gone"},
      {"its tween killed", [](Stage& t, Marker&, eng::SequenceId) { t.e->tweens.kill(t.a); }, true, true, nullptr},
      {"cancelled", [](Stage& t, Marker&, eng::SequenceId id) { t.e->sequences.cancel(id); }, true, true, nullptr},
      {"cancelled with its owner", [](Stage& t, Marker&, eng::SequenceId) { t.e->sequences.cancelAll(t.owner); }, true,
       true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage t;
    auto* marker = t.owner.add<Marker>();
    Sequence s(*marker);
    s.dependsOn(t.b)
        .tween(t.a, slideX(1.0f, 0.5f))
        .call(t.mark("rest"))
        .wait(0.1f)
        .call(t.mark("end"))
        .finally(t.mark("finally"));
    const eng::SequenceId id = t.e->sequences.run(std::move(s));
    t.e.seconds(0.25f);
    c.takeAway(t, *marker, id);
    t.e.seconds(1.0f);
    EXPECT_EQ(t.labels(), c.finallyRuns ? Labels{"finally"} : Labels{});
    EXPECT_FALSE(t.e->sequences.running(id));
    EXPECT_EQ(t.e->sequences.count(), 0u);
    if (c.tweenStops) {
      EXPECT_FLOAT_EQ(t.a.localPosition().x, 0.5f);
      EXPECT_FALSE(t.e->tweens.isTweening(t.a));
    }
    std::vector<std::string> warnings;
    for (const std::string& l : t.e.lines())
      if (l.starts_with("warning: Sequence")) warnings.push_back(l);
    EXPECT_EQ(warnings, c.warning ? Labels{c.warning} : Labels{});
  }
}

// A dependency never set (a scene file without the object) stops the sequence before its first
// step, with a warning naming the owner's path and which dependency it was; the final step still
// runs, so what the caller switched off before running it comes back. A sequence that runs
// through runs its final step once, after its last step.
TEST(Sequence, AMissingDependencyIsReportedAndTheFinalStepRunsHoweverItEnds) {
  struct Case {
    const char* name;
    bool unset;  // the second dependency is a reference never set
    Labels marks;
    const char* warning;
  };
  const Case cases[] = {
      {"never set", true, {"finally"}, "warning: Sequence of \"Parent/Owner\" stopped: its dependency 2 was never set"},
      {"all there", false, {"first", "last", "finally"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage t;
    t.owner.setParent(&t.e->world.create("Parent"));
    const eng::Ref<GameObject> second = c.unset ? eng::Ref<GameObject>() : eng::Ref<GameObject>(t.b);
    Sequence s(t.owner);
    s.dependsOn(t.a, second).call(t.mark("first")).wait(0.1f).call(t.mark("last")).finally(t.mark("finally"));
    t.e->sequences.run(std::move(s));
    t.e.seconds(0.5f);
    EXPECT_EQ(t.labels(), c.marks);
    EXPECT_EQ(t.e.logged("Sequence of"), c.warning != nullptr);
    if (c.warning) {
      EXPECT_TRUE(t.e.logged(c.warning)) << t.e.lines().back();
    }
  }
}

TEST(Sequence, AStoppedClockFreezesEveryKindOfStep) {
  Stage t;
  eng::Animation* anim = t.animated(t.b);
  Sequence s(t.owner);
  s.tween(t.a, slideX(1.0f, 0.5f)).call(t.mark("tween")).wait(0.5f).call(t.mark("wait")).play(t.b, "Beat").call(t.mark("clip"));
  t.e->sequences.run(std::move(s));
  // Mid-tween, mid-wait, mid-clip.
  for (const char* during : {"tween", "wait", "clip"}) {
    SCOPED_TRACE(during);
    t.e.seconds(0.25f);
    const size_t marks = t.marks.size();
    const float x = t.a.localPosition().x;
    const float clipTime = anim->time();
    t.e->time.timeScale = 0.0f;
    t.e.seconds(5.0f);
    EXPECT_EQ(t.marks.size(), marks);
    EXPECT_EQ(t.a.localPosition().x, x);
    EXPECT_EQ(anim->time(), clipTime);
    t.e->time.timeScale = 1.0f;
    t.e.seconds(0.25f);
  }
  EXPECT_EQ(t.labels(), (Labels{"tween", "wait", "clip"}));
}

}  // namespace
