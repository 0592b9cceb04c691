#include "platform/motion/Sequencer.h"

#include <algorithm>

#include "platform/core/Fault.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"

namespace eng {

SequenceId Sequencer::run(Sequence sequence) {
  runs_.push_back(std::make_unique<Run>(nextId_++, std::move(sequence)));
  Run& r = *runs_.back();
  // Steps that need no waiting finish inside this call, so the returned id may already belong to a
  // completed sequence.
  advance(r);
  return r.id;
}

Sequencer::Run* Sequencer::find(SequenceId id) {
  for (auto& r : runs_)
    if (r->id == id && !r->done) return r.get();
  return nullptr;
}

void Sequencer::advance(Run& r) {
  using Kind = Sequence::Kind;
  const SequenceId id = r.id;
  // Runs stay where they are (a call may start other sequences), and only
  // update() frees them, so `r` outlives every step begun here.
  while (!r.done) {
    if (r.next >= r.sequence.steps_.size()) {
      finish(r, "");
      return;
    }
    const size_t index = r.next;
    const Sequence::Step& step = r.sequence.steps_[index];
    if (!r.sequence.owner_.alive()) {
      stop(r, "");
      return;
    }
    if (const size_t gone = step.needs.firstGone(); gone != Guard::npos) {
      stop(r, r.sequence.needNames_[gone]);
      return;
    }
    ++r.next;
    switch (step.kind) {
      case Kind::Call: step.fn(); break;
      case Kind::Wait: {
        // A live owner always has its object: a wait that finds none is the engine's own fault.
        const GameObject* owner = resolveObject(r.sequence.ownerObject_);
        if (!owner) {
          fault("a sequence's wait found no owner object");
          stop(r, "");
          return;
        }
        r.waiting = true;
        r.timer = scheduler_.after(*owner, step.seconds, [this, id, index] { stepPartDone(id, index, 0); });
        return;
      }
      case Kind::Tweens:
        r.waiting = true;
        r.tweens.clear();
        for (const Sequence::Track& track : step.tracks) {
          GameObject* target = track.target.get();
          if (!target) {
            stop(r, track.what);
            return;
          }
          Tween& t = track.make(tweens_, *target);
          if (!track.awaited) continue;
          // Stops in the very update its sequence can no longer go on.
          t.dependsOn(r.sequence.owner_, step.needs);
          const TweenId tid = t.id();
          r.tweens.push_back(tid);
          t.onComplete([this, id, index, tid] { stepPartDone(id, index, tid); });
        }
        if (!r.tweens.empty()) return;
        r.waiting = false;
        break;
      case Kind::Clip:
      case Kind::Event:
        if (Animation* a = step.animation.get()) {
          r.waiting = true;
          if (step.kind == Kind::Clip) {
            a->play(step.name);
          } else {
            r.eventsSeen = a->eventCount(step.name);
            a->awaitEvent(step.name, true);
          }
          return;
        }
        stop(r, step.what);
        return;
    }
  }
}

void Sequencer::stepPartDone(SequenceId id, size_t step, TweenId tween) {
  Run* r = find(id);
  // Ignores completions that come late: one for step 2 counts only while next is 3 and the run is
  // still waiting.
  if (!r || !r->waiting || r->next != step + 1) return;
  if (tween != 0) {
    std::erase(r->tweens, tween);
    // With two awaited tweens, the first completion only shortens the list and the second one
    // resumes the run.
    if (!r->tweens.empty()) return;
  }
  r->waiting = false;
  advance(*r);
}

void Sequencer::stop(Run& r, const std::string& why) {
  if (r.done) return;
  if (r.waiting) {
    r.waiting = false;
    endCurrentStep(r);
  }
  finish(r, why);
}

void Sequencer::finish(Run& r, const std::string& why) {
  r.done = true;
  // With its owner gone the sequence simply belongs to nothing any more: no word, no final step.
  const GameObject* owner = resolveObject(r.sequence.ownerObject_);
  if (!owner || !r.sequence.owner_.alive()) return;
  if (!why.empty()) logWarning("Sequence of \"" + owner->path() + "\" stopped: " + why);
  // Moved out first: the final step may start other sequences, and runs once.
  if (std::function<void()> fn = std::move(r.sequence.finally_)) fn();
}

void Sequencer::endCurrentStep(Run& r) {
  const Sequence::Step& step = current(r);
  switch (step.kind) {
    case Sequence::Kind::Wait: scheduler_.cancel(r.timer); break;
    case Sequence::Kind::Tweens:
      for (TweenId t : r.tweens) tweens_.kill(t);
      break;
    case Sequence::Kind::Event:
      if (Animation* a = step.animation.get()) a->awaitEvent(step.name, false);
      break;
    case Sequence::Kind::Clip:
    case Sequence::Kind::Call: break;
  }
}

void Sequencer::cancel(SequenceId id) {
  if (Run* r = find(id)) stop(*r, "");
}

void Sequencer::cancelAll(const GameObject& owner) {
  // By index: a final step may start sequences of its own.
  for (size_t i = 0; i < runs_.size(); ++i)
    if (runs_[i]->sequence.ownerObject_ == owner.id()) stop(*runs_[i], "");
}

bool Sequencer::running(SequenceId id) const {
  return std::any_of(runs_.begin(), runs_.end(), [id](auto& r) { return r->id == id && !r->done; });
}

size_t Sequencer::count() const {
  return static_cast<size_t>(std::count_if(runs_.begin(), runs_.end(), [](auto& r) { return !r->done; }));
}

bool Sequencer::currentStepAlive(const Run& r, std::string& why) const {
  if (!r.waiting) return true;
  const Sequence::Step& step = current(r);
  if (const size_t gone = step.needs.firstGone(); gone != Guard::npos) {
    why = r.sequence.needNames_[gone];
    return false;
  }
  switch (step.kind) {
    // A tween that ended without completing (its target gone, killed) would leave the step waiting forever.
    // One killed on purpose (its object's tweens stopped) is no fault to report.
    case Sequence::Kind::Tweens:
      for (const Sequence::Track& t : step.tracks)
        if (t.awaited && !t.target.get()) {
          why = t.what;
          return false;
        }
      return std::all_of(r.tweens.begin(), r.tweens.end(), [&](TweenId t) { return tweens_.running(t); });
    case Sequence::Kind::Clip:
    case Sequence::Kind::Event:
      if (step.animation.get()) return true;
      why = step.what;
      return false;
    case Sequence::Kind::Wait:
    case Sequence::Kind::Call: break;
  }
  return true;
}

void Sequencer::update() {
  const size_t n = runs_.size();
  for (size_t i = 0; i < n; ++i) {
    Run& r = *runs_[i];
    if (r.done) continue;
    std::string why;
    if (!r.sequence.owner_.alive() || !currentStepAlive(r, why)) {
      stop(r, why);
      continue;
    }
    if (!r.waiting) continue;
    const Sequence::Step& step = current(r);
    if (step.kind == Sequence::Kind::Clip) {
      const Animation* a = step.animation.get();
      if (a->isPlaying() && a->currentClip() == step.name) continue;
    } else if (step.kind == Sequence::Kind::Event) {
      Animation* a = step.animation.get();
      if (a->eventCount(step.name) == r.eventsSeen) continue;
      a->awaitEvent(step.name, false);
    } else {
      continue;
    }
    r.waiting = false;
    advance(r);
  }
  runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [](auto& r) { return r->done; }), runs_.end());
}

}  // namespace eng
