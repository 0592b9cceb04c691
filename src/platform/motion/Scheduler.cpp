#include "platform/motion/Scheduler.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace eng {

TimerId Scheduler::add(Entry e) {
  e.id = nextId_++;
  entries_.push_back(std::move(e));
  return entries_.back().id;
}

TimerId Scheduler::after(const GameObject& owner, float seconds, std::function<void()> fn, bool unscaled) {
  const double now = unscaled ? unscaledNow_ : scaledNow_;
  return add({0, owner.id(), now + seconds, 0.0f, unscaled, std::move(fn), nullptr, {}});
}

TimerId Scheduler::every(const GameObject& owner, float delay, float interval, std::function<void()> fn) {
  return add({0, owner.id(), scaledNow_ + delay, std::max(interval, 1e-4f), false, std::move(fn), nullptr, {}});
}

TimerId Scheduler::invoke(Component& target, std::string name, float seconds) {
  Component* t = &target;
  Entry e{0, target.gameObject().id(), scaledNow_ + seconds, 0.0f, false, [t, name] { t->callHandler(name, 0); }, t, name};
  return add(std::move(e));
}

TimerId Scheduler::invokeRepeating(Component& target, std::string name, float delay, float interval) {
  Component* t = &target;
  Entry e{0, target.gameObject().id(), scaledNow_ + delay, std::max(interval, 1e-4f), false,
          [t, name] { t->callHandler(name, 0); }, t, name};
  return add(std::move(e));
}

void Scheduler::cancel(TimerId id) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                 entries_.end());
}

void Scheduler::cancelAll(const GameObject& owner) {
  const uint64_t o = owner.id();
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [o](const Entry& e) { return e.owner == o; }),
                 entries_.end());
}

void Scheduler::cancelInvoke(Component& target, const std::string& name) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.target == &target && e.name == name; }),
                 entries_.end());
}

bool Scheduler::isInvoking(Component& target, const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.target == &target && e.name == name; });
}

void Scheduler::update(float scaledDt, float unscaledDt) {
  scaledNow_ += scaledDt;
  unscaledNow_ += unscaledDt;
  // Fire in due order; callbacks may add or cancel entries, so look the
  // winner up afresh each round.
  for (;;) {
    auto best = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      const double now = it->unscaled ? unscaledNow_ : scaledNow_;
      if (it->due > now + 1e-9) continue;
      if (best == entries_.end() || it->due < best->due || (it->due == best->due && it->id < best->id)) best = it;
    }
    if (best == entries_.end()) return;
    GameObject* owner = resolveObject(best->owner);
    if (!owner || (best->target && best->target->removed())) {
      entries_.erase(best);
      continue;
    }
    std::function<void()> fn = best->fn;
    if (best->interval > 0.0f) {
      best->due += best->interval;
    } else {
      entries_.erase(best);
    }
    fn();
  }
}

}  // namespace eng
