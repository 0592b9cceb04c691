#pragma once
// Choreography written top to bottom: steps (tweens, waits, calls, clips,
// animation events) that run one after another once the sequence is handed
// to the engine's Sequencer. A sequence belongs to an object or a component
// and stops with it. Whatever else it touches it names (dependsOn, and each
// step's target); once any of that is gone it skips the rest of its steps,
// with a console warning naming its owner and what went missing, and runs
// its final step (finally) if it has one. Build it whole, then run it;
// nothing is added to a running sequence.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Guard.h"
#include "platform/scene/Ref.h"

namespace eng {

class Animation;
class Tween;
class Tweener;

class Sequence {
 public:
  /// Builds a step's tween on the step's target, when the step begins (so it starts from where
  /// the steps before left the object). The sequence takes the tween's completion action.
  using MakeTween = std::function<Tween&(Tweener&, GameObject&)>;

  /// Belongs to the object: stops once it is destroyed.
  explicit Sequence(const GameObject& owner);
  /// Belongs to the component: stops once it is removed or its object destroyed, so calls may use it freely.
  explicit Sequence(const Component& owner);

  /// Objects, components or references the steps from here on touch; once any is gone the
  /// sequence stops (between steps, or in the middle of one).
  template <class... D>
  Sequence& dependsOn(const D&... deps) {
    (need(deps), ...);
    return *this;
  }
  /// A tween on `target`; the next step begins when it completes.
  Sequence& tween(Ref<GameObject> target, MakeTween make);
  /// One more tween, at the same time as those of the step before; that step waits for all of them.
  Sequence& with(Ref<GameObject> target, MakeTween make);
  /// A tween started without waiting for it: the next step begins at once.
  Sequence& launch(Ref<GameObject> target, MakeTween make);
  /// A wait of `seconds` of game time.
  Sequence& wait(float seconds);
  /// Calls fn and goes on at once.
  Sequence& call(std::function<void()> fn);
  /// Plays `clip` on the animation and waits until it has ended or another clip replaced it.
  /// A looping clip never ends: start one in a call.
  Sequence& play(Ref<Animation> animation, std::string clip);
  /// Waits until a clip of the animation fires the event `handler`.
  Sequence& waitEvent(Ref<Animation> animation, std::string handler);
  /// Runs once when the sequence is over, however that came: its last step done, stopped because
  /// a dependency or a step's target went, or cancelled; so whatever its steps switched off can
  /// come back. Never once its owner is gone (destroyed or removed), so it may use the owner
  /// freely; anything else it touches it holds by Ref. One per sequence: a second replaces the first.
  Sequence& finally(std::function<void()> fn);

 private:
  friend class Sequencer;
  struct Track {
    Ref<GameObject> target;
    MakeTween make;
    bool awaited;
    std::string what;  // the warning once the target is gone
  };
  enum class Kind { Tweens, Wait, Call, Clip, Event };
  struct Step {
    Kind kind = Kind::Call;
    Guard needs;                // what it and every later step depend on
    std::vector<Track> tracks;  // Tweens
    float seconds = 0.0f;       // Wait
    std::function<void()> fn;   // Call
    Ref<Animation> animation;   // Clip, Event
    std::string name;           // the clip or the event's handler
    std::string what;           // Clip, Event: the warning once the animation is gone
  };
  Step& add(Kind kind);
  template <class D>
  void need(const D& dep) {
    needs_.add(dep);
    needNames_.resize(needs_.size(), describe(dep));
  }
  // What a warning says of a dependency or a target once it is missing ("\"A/B\" is gone"),
  // written while the sequence is built: once gone, an object has no path.
  std::string describe(const GameObject& o) const;
  std::string describe(const Component& c) const;
  template <class T>
  std::string describe(const Ref<T>& r) const {
    return describeObject(r.id(), "its dependency " + std::to_string(needNames_.size() + 1) + " was never set");
  }
  std::string describeObject(uint64_t id, const char* unset = "a step's target was never set") const {
    return describeObject(id, std::string(unset));
  }
  std::string describeObject(uint64_t id, const std::string& unset) const;

  uint64_t ownerObject_;
  Guard owner_;
  Guard needs_;  // dependencies declared so far
  std::vector<std::string> needNames_;  // one for each of needs_
  std::vector<Step> steps_;
  std::function<void()> finally_;
};

}  // namespace eng
