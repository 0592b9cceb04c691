#pragma once
// A list of handlers for one canvas notification. A handler is known by its target object
// and a method tag, so unsubscribing takes out the last entry that matches both.
#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class CanvasEvent {
 public:
  /// Adds a handler for (target, method).
  void add(const void* target, int method, std::function<void(Args...)> fn) {
    entries_.push_back({target, method, std::move(fn)});
  }
  /// Removes the last handler added for (target, method), if any.
  void remove(const void* target, int method) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->target == target && it->method == method) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }
  /// Whether any handler is subscribed.
  bool empty() const { return entries_.empty(); }
  /// Number of handlers.
  std::size_t size() const { return entries_.size(); }
  /// Calls the handlers in the order they were added (on a copy, so a handler may unsubscribe).
  void raise(Args... args) const {
    const auto copy = entries_;
    for (const auto& e : copy) e.fn(args...);
  }

 private:
  struct Entry {
    const void* target;
    int method;
    std::function<void(Args...)> fn;
  };
  std::vector<Entry> entries_;
};

}  // namespace game
