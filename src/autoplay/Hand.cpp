#include "autoplay/Hand.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Engine.h"
#include "platform/ui/Button.h"

namespace game {

using eng::Vec2;

void Hand::update(float seconds) {
  now_ += seconds;
  fed_ = false;
  // Steps that feed no input run on in the same frame; one that does ends it.
  while (!steps_.empty() && !fed_) {
    if (!steps_.front()()) break;
    steps_.pop_front();
  }
}

void Hand::clear() {
  steps_.clear();
  if (down_) input_.release();
  down_ = false;
}

void Hand::then(Step step) { steps_.push_back(std::move(step)); }

void Hand::wait(float seconds) {
  auto until = std::make_shared<double>(-1.0);
  then([this, until, seconds] {
    if (*until < 0) *until = now_ + seconds;
    return now_ >= *until;
  });
}

void Hand::until(std::function<bool()> ready, float timeout) {
  auto limit = std::make_shared<double>(-1.0);
  then([this, limit, timeout, ready = std::move(ready)] {
    if (*limit < 0) *limit = now_ + timeout;
    return ready() || now_ >= *limit;
  });
}

void Hand::pressScreen(Vec2 px) {
  input_.press(px);
  down_ = true;
  fed_ = true;
}

void Hand::moveScreen(Vec2 px) {
  input_.move(px);
  fed_ = true;
}

void Hand::lift() {
  then([this] {
    if (down_) {
      input_.release();
      down_ = false;
      fed_ = true;
    }
    return true;
  });
}

void Hand::tapAt(std::function<std::optional<Vec2>()> where) {
  auto at = std::make_shared<std::optional<Vec2>>();
  then([this, at, where = std::move(where)] {
    if (down_) {  // a finger still down from before lifts first
      input_.release();
      down_ = false;
      fed_ = true;
      return false;
    }
    *at = where();
    if (*at) pressScreen(**at);
    return true;
  });
  then([this, at] {
    if (*at && down_) {
      input_.releaseAt(**at);
      down_ = false;
      fed_ = true;
    }
    return true;
  });
}

void Hand::tapWorld(Vec2 world) {
  tapAt([this, world] { return input_.screenOfWorld(world); });
}

void Hand::tapObject(std::string path) {
  tapAt([this, path = std::move(path)]() -> std::optional<Vec2> {
    const eng::GameObject* o = find(path);
    if (!o) return std::nullopt;
    return input_.screenOf(*o);
  });
}

void Hand::tapButton(std::string handler, int arg) {
  tapAt([this, handler = std::move(handler), arg]() -> std::optional<Vec2> {
    const eng::Button* b = input_.button(handler, arg);
    if (!b) return std::nullopt;
    return input_.screenOf(b->gameObject());
  });
}

void Hand::drag(std::string path, Vec2 to, float seconds) {
  struct State {
    Vec2 from;
    int step = -1;  // -1: not pressed yet
    bool skipped = false;
  };
  auto st = std::make_shared<State>();
  const int n = std::max(1, static_cast<int>(std::lround(seconds * 60.0f)));
  then([this, st, n, to, path = std::move(path)] {
    if (st->skipped) return true;
    if (st->step < 0) {
      const eng::GameObject* o = find(path);
      const auto px = o ? input_.screenOfOrigin(*o) : std::nullopt;
      if (!px) {
        st->skipped = true;
        return true;
      }
      st->from = o->position();
      pressScreen(*px);
      st->step = 0;
      return false;
    }
    if (st->step < n) {
      ++st->step;
      if (auto px = input_.screenOfWorld(eng::lerp(st->from, to, static_cast<float>(st->step) / n))) moveScreen(*px);
      return false;
    }
    input_.release();
    down_ = false;
    fed_ = true;
    return true;
  });
}

void Hand::stroke(std::vector<Vec2> world) {
  if (world.empty()) return;
  holdAt(world.front());
  for (size_t i = 1; i < world.size(); ++i) holdAt(world[i]);
  lift();
}

void Hand::holdAt(Vec2 world) {
  follow([world] { return world; }, 1);
}

void Hand::follow(std::function<Vec2()> where, int frames, std::function<bool()> done) {
  auto left = std::make_shared<int>(frames);
  then([this, left, where = std::move(where), done = std::move(done)] {
    if (done && done()) return true;
    if (auto px = input_.screenOfWorld(where())) {
      if (down_) moveScreen(*px);
      else pressScreen(*px);
    }
    return --*left <= 0;
  });
}

eng::GameObject* Hand::find(const std::string& path) const {
  eng::GameObject* o = engine_.world.find(path);
  return o && o->activeInHierarchy() ? o : nullptr;
}

}  // namespace game
