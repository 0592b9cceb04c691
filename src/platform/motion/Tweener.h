#pragma once
// Tweens of object properties on game time. A tween belongs to the object it
// animates and dies with it; one whose completion touches other objects names
// them with dependsOn, so it never fires into a destroyed object.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/motion/Easing.h"
#include "platform/scene/Guard.h"

namespace eng {

class GameObject;

using TweenId = uint64_t;

/// One running tween. Returned by reference for chaining its settings right
/// after creation; the reference is valid only until the next update.
class Tween {
 public:
  Tween& delay(float seconds);
  /// Curve, with amplitude and period (in seconds) for the elastic curves.
  Tween& ease(Ease e, float amplitude = kDefaultAmplitude, float period = 0.0f);
  /// Called once when the tween reaches its end (not when killed).
  Tween& onComplete(std::function<void()> fn);
  /// Repeats `count` times (-1: forever), restarting or going back and forth.
  Tween& loops(int count, bool yoyo);
  /// Runs on real time, through a stopped game clock.
  Tween& unscaled();
  /// Objects, components or references its completion touches: once any is gone the tween
  /// stops where it is, without completing.
  template <class... D>
  Tween& dependsOn(const D&... deps) {
    (guard_.add(deps), ...);
    return *this;
  }
  TweenId id() const { return id_; }

 private:
  friend class Tweener;
  TweenId id_ = 0;
  uint64_t owner_ = 0;
  float duration_ = 0.0f;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
  Ease ease_ = Ease::OutQuad;
  float amplitude_ = kDefaultAmplitude;
  float period_ = 0.0f;
  int loops_ = 1;
  bool yoyo_ = false;
  int loopIndex_ = 0;
  bool started_ = false;
  bool unscaled_ = false;
  bool dead_ = false;
  Guard guard_;
  std::function<void(GameObject&)> capture_;
  std::function<void(GameObject&, float)> apply_;
  std::function<void()> complete_;
};

class Tweener {
 public:
  Tween& move(GameObject& o, Vec2 to, float seconds);
  Tween& localMove(GameObject& o, Vec2 to, float seconds);
  Tween& localMoveX(GameObject& o, float to, float seconds);
  Tween& localMoveY(GameObject& o, float to, float seconds);
  /// World rotation about z, in degrees (no wrap: 0 to 360 turns once).
  Tween& rotate(GameObject& o, float degrees, float seconds);
  Tween& localRotate(GameObject& o, float degrees, float seconds);
  Tween& scale(GameObject& o, Vec2 to, float seconds);
  /// Jumps to `to` (world) in `count` hops of height `power`.
  Tween& jump(GameObject& o, Vec2 to, float power, int count, float seconds);
  Tween& localJump(GameObject& o, Vec2 to, float power, int count, float seconds);
  /// Colour of the object's graphic (sprite, UI image or label).
  Tween& color(GameObject& o, Color to, float seconds);
  /// Alpha of the object's graphic.
  Tween& fade(GameObject& o, float alpha, float seconds);
  /// Fill amount of the object's UI image.
  Tween& fill(GameObject& o, float to, float seconds);
  /// A plain value from `from` to `to`, handed to fn each update.
  Tween& value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> fn);

  /// Stops the object's tweens, jumping them to their end (and completing) when asked.
  void kill(GameObject& o, bool complete = false);
  void kill(TweenId id);
  bool isTweening(const GameObject& o) const;
  /// Whether the tween is still to run or running (false once completed, killed or dropped).
  bool running(TweenId id) const;
  size_t count() const { return tweens_.size(); }
  void update(float scaledDt, float unscaledDt);
  void clear() { tweens_.clear(); }

 private:
  Tween& add(GameObject& o, float seconds, std::function<void(GameObject&)> capture,
             std::function<void(GameObject&, float)> apply);
  std::vector<std::unique_ptr<Tween>> tweens_;
  TweenId nextId_ = 1;
};

}  // namespace eng
