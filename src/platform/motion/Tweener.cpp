/*
 * Builds property tweens out of two closures, one that captures the start value and one that
 * applies an eased fraction, and steps them all from update. The factories hand their closures to
 * add, which stores the tween and returns it so that settings can be chained. In update a tween
 * waits out its delay, captures its start once, applies a value per update and then runs its
 * completion. Both kill overloads only mark tweens dead; update removes the marked ones after its
 * loop, so positions in the list hold while callbacks run.
 */
#include "platform/motion/Tweener.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Graphic.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIImage.h"

namespace eng {

Tween& Tween::delay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return *this;
}

// The period is kept in seconds here; update turns it into a fraction of the duration.
Tween& Tween::ease(Ease e, float amplitude, float period) {
  ease_ = e;
  amplitude_ = amplitude;
  period_ = period;
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  complete_ = std::move(fn);
  return *this;
}

// A count of 0 is taken as 1. A negative count never satisfies the loops_ > 0 test in update, so
// the tween repeats until it is killed or its owner goes.
Tween& Tween::loops(int count, bool yoyo) {
  loops_ = count == 0 ? 1 : count;
  yoyo_ = yoyo;
  return *this;
}

Tween& Tween::unscaled() {
  unscaled_ = true;
  return *this;
}

// The list holds pointers, so the returned reference survives later additions that make the vector
// grow. The owner is kept as an id, not a pointer, so update can look it up afresh and notice that
// it is gone.
Tween& Tweener::add(GameObject& o, float seconds, std::function<void(GameObject&)> capture,
                    std::function<void(GameObject&, float)> apply) {
  auto t = std::make_unique<Tween>();
  t->id_ = nextId_++;
  t->owner_ = o.id();
  t->duration_ = std::max(0.0f, seconds);
  t->capture_ = std::move(capture);
  t->apply_ = std::move(apply);
  tweens_.push_back(std::move(t));
  return *tweens_.back();
}

namespace {

// Start values are captured when a tween starts (after its delay), so a chain
// of tweens always continues from where the previous one left the object.
struct Vec2Span {
  // Written by the capture closure and read by the apply closure; both hold the same span through
  // a shared_ptr, since they are stored as separate functions.
  Vec2 from;
};

}  // namespace

Tween& Tweener::move(GameObject& o, Vec2 to, float seconds) {
  auto s = std::make_shared<Vec2Span>();
  return add(o, seconds, [s](GameObject& g) { s->from = g.position(); },
             [s, to](GameObject& g, float e) { g.setPosition(lerp(s->from, to, e)); });
}

Tween& Tweener::localMove(GameObject& o, Vec2 to, float seconds) {
  auto s = std::make_shared<Vec2Span>();
  return add(o, seconds, [s](GameObject& g) { s->from = g.localPosition(); },
             [s, to](GameObject& g, float e) { g.setLocalPosition(lerp(s->from, to, e)); });
}

Tween& Tweener::localMoveX(GameObject& o, float to, float seconds) {
  auto s = std::make_shared<float>();
  // Only x is driven: y is read afresh at each update, so a localMoveY running alongside keeps its
  // effect.
  return add(o, seconds, [s](GameObject& g) { *s = g.localPosition().x; },
             [s, to](GameObject& g, float e) { g.setLocalPosition({lerp(*s, to, e), g.localPosition().y}); });
}

Tween& Tweener::localMoveY(GameObject& o, float to, float seconds) {
  auto s = std::make_shared<float>();
  return add(o, seconds, [s](GameObject& g) { *s = g.localPosition().y; },
             [s, to](GameObject& g, float e) { g.setLocalPosition({g.localPosition().x, lerp(*s, to, e)}); });
}

Tween& Tweener::rotate(GameObject& o, float degrees, float seconds) {
  auto s = std::make_shared<float>();
  return add(o, seconds, [s](GameObject& g) { *s = g.rotation(); },
             [s, degrees](GameObject& g, float e) { g.setRotation(lerp(*s, degrees, e)); });
}

Tween& Tweener::localRotate(GameObject& o, float degrees, float seconds) {
  auto s = std::make_shared<float>();
  return add(o, seconds, [s](GameObject& g) { *s = g.localRotation(); },
             [s, degrees](GameObject& g, float e) { g.setLocalRotation(lerp(*s, degrees, e)); });
}

Tween& Tweener::scale(GameObject& o, Vec2 to, float seconds) {
  auto s = std::make_shared<Vec2Span>();
  return add(o, seconds, [s](GameObject& g) { s->from = g.localScale(); },
             [s, to](GameObject& g, float e) { g.setLocalScale(lerp(s->from, to, e)); });
}

namespace {

// Horizontal progress follows the curve; each hop is a parabola of height `power`.
Vec2 jumpPoint(Vec2 from, Vec2 to, float power, int count, float e) {
  Vec2 p = lerp(from, to, e);
  const int n = std::max(1, count);
  // Fraction of the current hop. With two hops and e = 0.75, e * n is 1.5 and u is 0.5, so the hop
  // adds 4 * power * 0.25 = power, the peak.
  const float u = e * n - std::floor(e * n);
  const float hop = e >= 1.0f ? 0.0f : 4.0f * power * u * (1.0f - u);
  p.y += hop;
  return p;
}

}  // namespace

// Linear replaces the default OutQuad so that the hops take equal time; a caller can still chain
// another ease.
Tween& Tweener::jump(GameObject& o, Vec2 to, float power, int count, float seconds) {
  auto s = std::make_shared<Vec2Span>();
  return add(o, seconds, [s](GameObject& g) { s->from = g.position(); },
             [s, to, power, count](GameObject& g, float e) { g.setPosition(jumpPoint(s->from, to, power, count, e)); })
      .ease(Ease::Linear);
}

Tween& Tweener::localJump(GameObject& o, Vec2 to, float power, int count, float seconds) {
  auto s = std::make_shared<Vec2Span>();
  return add(o, seconds, [s](GameObject& g) { s->from = g.localPosition(); },
             [s, to, power, count](GameObject& g, float e) {
               g.setLocalPosition(jumpPoint(s->from, to, power, count, e));
             })
      .ease(Ease::Linear);
}

Tween& Tweener::color(GameObject& o, Color to, float seconds) {
  auto s = std::make_shared<Color>();
  return add(
      o, seconds,
      [s](GameObject& g) {
        if (auto* gr = g.get<Graphic>()) *s = gr->color();
      },
      [s, to](GameObject& g, float e) {
        // The graphic is looked up at each update instead of being held, so the tween just does
        // nothing while the object has none.
        if (auto* gr = g.get<Graphic>()) gr->setColor(lerp(*s, to, e));
      });
}

Tween& Tweener::fade(GameObject& o, float alpha, float seconds) {
  auto s = std::make_shared<float>(1.0f);
  return add(
      o, seconds,
      [s](GameObject& g) {
        if (auto* gr = g.get<Graphic>()) *s = gr->color().a;
      },
      [s, alpha](GameObject& g, float e) {
        if (auto* gr = g.get<Graphic>()) {
          // Starts from the current colour and replaces only alpha, so a tint changed during the
          // fade is kept.
          Color c = gr->color();
          c.a = lerp(*s, alpha, e);
          gr->setColor(c);
        }
      });
}

Tween& Tweener::fill(GameObject& o, float to, float seconds) {
  auto s = std::make_shared<float>();
  return add(
      o, seconds,
      [s](GameObject& g) {
        if (auto* im = g.get<UIImage>()) *s = im->fillAmount();
      },
      [s, to](GameObject& g, float e) {
        if (auto* im = g.get<UIImage>()) im->setFillAmount(lerp(*s, to, e));
      });
}

// The start is given, so nothing is captured; the owner only decides how long the tween lives and
// which kill reaches it.
Tween& Tweener::value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> fn) {
  return add(owner, seconds, [](GameObject&) {},
             [from, to, fn = std::move(fn)](GameObject&, float e) { fn(lerp(from, to, e)); });
}

void Tweener::kill(GameObject& o, bool complete) {
  // Completions run after the loop because they may add tweens, which could reallocate the list
  // while it is being walked.
  std::vector<std::function<void()>> done;
  for (auto& t : tweens_) {
    if (t->owner_ != o.id() || t->dead_) continue;
    t->dead_ = true;
    if (complete && t->guard_.alive()) {
      // A tween killed during its delay has no start value yet, and the apply closure interpolates
      // from it.
      if (!t->started_) t->capture_(o);
      // Going back and forth an even number of times ends at the start: 2 loops give 0, 3 loops
      // give 1. An endless tween jumps to 1.
      t->apply_(o, t->yoyo_ && t->loops_ > 0 && t->loops_ % 2 == 0 ? 0.0f : 1.0f);
      if (t->complete_) done.push_back(t->complete_);
    }
  }
  for (auto& fn : done) fn();
}

// Neither jumps to the end nor runs the completion. The entry still shows in count() until the
// next update.
void Tweener::kill(TweenId id) {
  for (auto& t : tweens_)
    if (t->id_ == id) t->dead_ = true;
}

bool Tweener::isTweening(const GameObject& o) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return !t->dead_ && t->owner_ == o.id(); });
}

bool Tweener::running(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return !t->dead_ && t->id_ == id; });
}

void Tweener::update(float scaledDt, float unscaledDt) {
  // Tweens added by completion actions join the list but begin next update.
  const size_t n = tweens_.size();
  // Walked by index because a callback may add tweens and reallocate the list; the tween behind t
  // stays where it is on the heap.
  for (size_t i = 0; i < n; ++i) {
    Tween* t = tweens_[i].get();
    if (t->dead_) continue;
    GameObject* o = resolveObject(t->owner_);
    if (!o || !t->guard_.alive()) {
      t->dead_ = true;
      continue;
    }
    float dt = t->unscaled_ ? unscaledDt : scaledDt;
    // Frame steps do not add up exactly in floats: a hair's breadth counts as reached.
    constexpr float kEpsilon = 1e-5f;
    if (t->delay_ > 0.0f) {
      t->delay_ -= dt;
      if (t->delay_ > kEpsilon) continue;
      // Time left over from the delay counts towards the motion. A delay of 0.03 with steps of
      // 0.02 leaves 0.01 after the first update, and the second passes the surplus 0.01 on to
      // elapsed_.
      dt = std::max(0.0f, -t->delay_);
      t->delay_ = 0.0f;
    }
    // Captured once, not per loop, so a repeating tween restarts from the same value.
    if (!t->started_) {
      t->started_ = true;
      t->capture_(*o);
    }
    t->elapsed_ += dt;
    const float d = t->duration_;
    // From seconds to a share of the duration: 0.3 over a 0.6 second tween becomes 0.5.
    const float period = t->period_ > 0.0f && d > 0.0f ? t->period_ / d : 0.0f;
    bool finished = false;
    float progress = d > 0.0f ? t->elapsed_ / d : 1.0f;
    // One long frame may cover several loops. With a duration of 0.5, 3 loops and 1.2 elapsed,
    // progress goes 2.4, 1.4, 0.4 while loopIndex_ reaches 2, leaving the last loop 40% done.
    while (progress >= 1.0f - kEpsilon && !finished) {
      if (t->loops_ > 0 && t->loopIndex_ + 1 >= t->loops_) {
        // loopIndex_ stays on the last loop, so the direction worked out below is still right for
        // the final value.
        finished = true;
        break;
      }
      ++t->loopIndex_;
      t->elapsed_ -= d;
      progress = d > 0.0f ? t->elapsed_ / d : 1.0f;
      // With no duration progress stays at 1, so an endless tween would never leave this loop; it
      // advances one loop per update instead.
      if (d <= 0.0f) break;
    }
    const bool backwards = t->yoyo_ && (t->loopIndex_ % 2 == 1);
    const float p = std::clamp(finished ? 1.0f : progress, 0.0f, 1.0f);
    // The input of the curve is mirrored, not its output, so the way back retraces the same path:
    // with OutQuad it starts slowly.
    const float eased = evaluateEase(t->ease_, backwards ? 1.0f - p : p, t->amplitude_, period);
    t->apply_(*o, eased);
    if (finished) {
      // Marked before the completion runs, so isTweening and kill called from inside it already
      // pass this tween over.
      t->dead_ = true;
      if (t->complete_) {
        auto fn = std::move(t->complete_);
        fn();
      }
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->dead_; }), tweens_.end());
}

}  // namespace eng
