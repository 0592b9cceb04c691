#pragma once
// Runs the sequences. Each running sequence is known by an id: the tweens and
// timers of its steps call back by that id, never by pointer, so a sequence
// that has stopped is simply not found.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/motion/Scheduler.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/Tweener.h"

namespace eng {

using SequenceId = uint64_t;

class Sequencer {
 public:
  Sequencer(Scheduler& scheduler, Tweener& tweens) : scheduler_(scheduler), tweens_(tweens) {}

  /// Starts the sequence: its steps run at once up to the first one that waits.
  SequenceId run(Sequence sequence);
  /// Stops it where it is: its running tweens stop, its wait is dropped, nothing more of it runs
  /// but its final step (Sequence::finally).
  void cancel(SequenceId id);
  /// Stops every sequence that belongs to the object or one of its components.
  void cancelAll(const GameObject& owner);
  bool running(SequenceId id) const;
  /// Sequences still running.
  size_t count() const;
  /// Once a frame, after the tweens: stops the sequences whose owner, dependencies or
  /// step targets are gone, and ends the clip and event waits that are over.
  void update();

 private:
  struct Run {
    Run(SequenceId i, Sequence s) : id(i), sequence(std::move(s)) {}
    SequenceId id;
    Sequence sequence;
    size_t next = 0;              // the step to begin next; the current one is next - 1
    bool done = false;
    bool waiting = false;         // the current step has begun and not ended
    std::vector<TweenId> tweens;  // the current step's awaited tweens not yet completed
    TimerId timer = 0;
    uint32_t eventsSeen = 0;  // the event count when an event wait began
  };
  Run* find(SequenceId id);
  /// Begins steps until one waits, the sequence ends, or it must stop.
  void advance(Run& r);
  /// The timer or one of the tweens (`tween`, or 0 for the timer) of step `step` of the sequence `id` has ended.
  void stepPartDone(SequenceId id, size_t step, TweenId tween);
  /// Ends it before its last step; `why` (what went missing) is warned of unless empty.
  void stop(Run& r, const std::string& why);
  /// Undoes what the current, unfinished step waits on: its timer, tweens or event wait.
  void endCurrentStep(Run& r);
  /// Marks it done and, while its owner is there, warns of `why` and runs its final step.
  void finish(Run& r, const std::string& why);
  /// Whether the current step can still end: its dependencies there, its tweens running, its
  /// animation there; if not, `why` says what went missing (empty when nothing did: a tween killed).
  bool currentStepAlive(const Run& r, std::string& why) const;
  /// The step begun last (call only once a step has begun).
  static const Sequence::Step& current(const Run& r) { return r.sequence.steps_[r.next - 1]; }

  Scheduler& scheduler_;
  Tweener& tweens_;
  std::vector<std::unique_ptr<Run>> runs_;
  SequenceId nextId_ = 1;
};

}  // namespace eng
