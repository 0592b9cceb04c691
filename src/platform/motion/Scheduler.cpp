#include "platform/motion/Scheduler.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace eng {

TimerId Scheduler::add(Entry e) {
  e.id = nextId_++;
  entries_.push_back(std::move(e));
  return entries_.back().id;
}

Guard* Scheduler::guardOf(TimerId id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  return it == entries_.end() ? nullptr : &it->guard;
}

Scheduler::Timer Scheduler::after(const GameObject& owner, float seconds, std::function<void()> fn, bool unscaled) {
  const double now = unscaled ? unscaledNow_ : scaledNow_;
  return {this, add({0, owner.id(), now + seconds, 0.0f, unscaled, std::move(fn), 0, {}, {}})};
}

Scheduler::Timer Scheduler::every(const GameObject& owner, float delay, float interval, std::function<void()> fn) {
  return {this, add({0, owner.id(), scaledNow_ + delay, std::max(interval, 1e-4f), false, std::move(fn), 0, {}, {}})};
}

TimerId Scheduler::invoke(Component& target, std::string name, float seconds) {
  return add(callByName(target, std::move(name), seconds, 0.0f));
}

TimerId Scheduler::invokeRepeating(Component& target, std::string name, float delay, float interval) {
  return add(callByName(target, std::move(name), delay, std::max(interval, 1e-4f)));
}

Scheduler::Entry Scheduler::callByName(Component& target, std::string name, float delay, float interval) const {
  // The guard checks the target before each call, so the pointer is never followed once it is removed.
  Component* t = &target;
  return {0, target.gameObject().id(), scaledNow_ + delay, interval, false, [t, name] { t->callHandler(name, 0); },
          target.serial(), name, Guard(target)};
}

void Scheduler::cancel(TimerId id) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                 entries_.end());
}

void Scheduler::update(float scaledDt, float unscaledDt) {
  scaledNow_ += scaledDt;
  unscaledNow_ += unscaledDt;
  // A repeating call that has fallen behind (a long frame, a huge time scale)
  // catches up at most kMaxCatchUp times per update, then goes on from now.
  constexpr int kMaxCatchUp = 4;
  std::vector<TimerId> fired;  // one id per firing of a repeating call in this update
  auto timesFired = [&](TimerId id) { return std::count(fired.begin(), fired.end(), id); };
  // Fire in due order; callbacks may add or cancel entries, so look the
  // winner up afresh each round.
  for (;;) {
    auto best = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      const double now = it->unscaled ? unscaledNow_ : scaledNow_;
      if (it->due > now + 1e-9) continue;
      if (it->interval > 0.0f && timesFired(it->id) >= kMaxCatchUp) continue;
      if (best == entries_.end() || it->due < best->due || (it->due == best->due && it->id < best->id)) best = it;
    }
    if (best == entries_.end()) return;
    if (!resolveObject(best->owner) || !best->guard.alive()) {
      entries_.erase(best);
      continue;
    }
    std::function<void()> fn = best->fn;
    if (best->interval > 0.0f) {
      best->due += best->interval;
      fired.push_back(best->id);
      const double now = best->unscaled ? unscaledNow_ : scaledNow_;
      if (timesFired(best->id) >= kMaxCatchUp && best->due <= now) best->due = now + best->interval;
    } else {
      entries_.erase(best);
    }
    fn();
  }
}

}  // namespace eng
