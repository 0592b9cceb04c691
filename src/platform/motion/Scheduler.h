#pragma once
// Timed waits, delayed and repeating calls. Every entry belongs to an object
// and is dropped, unfired, once that object is destroyed; one that touches
// other objects or components names them with dependsOn and is dropped once
// any of them is gone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Guard.h"

namespace eng {

class GameObject;
class Component;

using TimerId = uint64_t;

class Scheduler {
 public:
  /// A new entry, for naming what it depends on right after creation.
  class Timer {
   public:
    /// Objects, components or references the call touches; the entry is dropped once any is gone.
    template <class... D>
    Timer& dependsOn(const D&... deps) {
      if (Guard* g = scheduler_->guardOf(id_)) (g->add(deps), ...);
      return *this;
    }
    operator TimerId() const { return id_; }  // NOLINT: reads as the id it always was

   private:
    friend class Scheduler;
    Timer(Scheduler* s, TimerId id) : scheduler_(s), id_(id) {}
    Scheduler* scheduler_;
    TimerId id_;
  };

  /// Calls fn once after `seconds` of game time (or real time when unscaled).
  Timer after(const GameObject& owner, float seconds, std::function<void()> fn, bool unscaled = false);
  /// Calls fn after `delay`, then every `interval` seconds, until cancelled.
  Timer every(const GameObject& owner, float delay, float interval, std::function<void()> fn);
  /// Calls the component's handler `name` after `seconds` (a call by name).
  TimerId invoke(Component& target, std::string name, float seconds);
  /// Calls the handler after `delay`, then every `interval` seconds.
  TimerId invokeRepeating(Component& target, std::string name, float delay, float interval);
  void cancel(TimerId id);
  /// Advances; entries due fire in the order they fall due.
  void update(float scaledDt, float unscaledDt);
  size_t pending() const { return entries_.size(); }

 private:
  struct Entry {
    TimerId id;
    uint64_t owner;
    double due;
    float interval;  // <= 0: once
    bool unscaled;
    std::function<void()> fn;
    uint64_t target = 0;  // serial of the component a call by name goes to, or 0
    std::string name;
    Guard guard;
  };
  TimerId add(Entry e);
  Entry callByName(Component& target, std::string name, float delay, float interval) const;
  Guard* guardOf(TimerId id);
  std::vector<Entry> entries_;
  double scaledNow_ = 0.0;
  double unscaledNow_ = 0.0;
  TimerId nextId_ = 1;
};

}  // namespace eng
