#include "platform/input/Input.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace eng {
namespace {

std::vector<std::function<bool()>>& holds() {
  static std::vector<std::function<bool()>> all;
  return all;
}

}  // namespace

void Input::claim(const GameObject& owner) {
  release(owner);
  std::erase_if(claims_, [](const Ref<GameObject>& c) { return !c; });
  claims_.emplace_back(owner);
}

void Input::release(const GameObject& owner) {
  const uint64_t id = owner.id();
  std::erase_if(claims_, [id](const Ref<GameObject>& c) { return c.id() == id; });
}

bool Input::addHold(std::function<bool()> held) {
  holds().push_back(std::move(held));
  return true;
}

GameObject* Input::claimant() const {
  for (auto it = claims_.rbegin(); it != claims_.rend(); ++it)
    if (GameObject* o = it->get()) return o;
  return nullptr;
}

bool Input::claimed() const {
  return claimant() || std::any_of(holds().begin(), holds().end(), [](const auto& held) { return held(); });
}

bool Input::hears(const GameObject& object) const {
  GameObject* owner = claimant();
  if (!owner) return !claimed();
  for (const GameObject* o = &object; o; o = o->parent())
    if (o == owner) return true;
  return false;
}

void Input::pointerDown(Vec2 screen) {
  heard(InputEvent::Kind::PointerDown, screen);
  // A second press without a release (a lost event) counts as one press.
  if (queuedHeld_ || !inPlay(screen)) return;
  queuedHeld_ = true;
  queued_.push_back({PointerAction::Kind::Down, screen});
}

void Input::pointerMove(Vec2 screen) {
  heard(InputEvent::Kind::PointerMove, screen);
  queued_.push_back({PointerAction::Kind::Move, screen});
}

void Input::pointerUp(Vec2 screen) {
  heard(InputEvent::Kind::PointerUp, screen);
  if (!queuedHeld_) return;
  queuedHeld_ = false;
  queued_.push_back({PointerAction::Kind::Up, screen});
}

void Input::backKey(bool down) {
  heard(down ? InputEvent::Kind::BackDown : InputEvent::Kind::BackUp, {});
  queuedBack_.push_back(down);
}

void Input::fingerDown(int id, Vec2 screen) {
  heard(InputEvent::Kind::FingerDown, screen, id);
  if (!tracked_.count(id)) {
    if ((!multiTouch_ && !tracked_.empty()) || !inPlay(screen)) return;
    tracked_.insert(id);
    if (primaryFinger_ < 0) {
      primaryFinger_ = id;
      if (!queuedHeld_) queued_.push_back({PointerAction::Kind::Down, screen, id, true});
      queuedHeld_ = true;
    } else {
      queued_.push_back({PointerAction::Kind::Down, screen, id, false});
    }
  }
  queuedFingers_.push_back({id, PointerAction::Kind::Down, screen});
}

void Input::fingerMove(int id, Vec2 screen) {
  heard(InputEvent::Kind::FingerMove, screen, id);
  if (!tracked_.count(id)) return;
  queued_.push_back({PointerAction::Kind::Move, screen, id, id == primaryFinger_});
  queuedFingers_.push_back({id, PointerAction::Kind::Move, screen});
}

void Input::fingerUp(int id, Vec2 screen) {
  heard(InputEvent::Kind::FingerUp, screen, id);
  if (!tracked_.erase(id)) return;
  if (id == primaryFinger_) {
    primaryFinger_ = -1;
    if (queuedHeld_) queued_.push_back({PointerAction::Kind::Up, screen, id, true});
    queuedHeld_ = false;
  } else {
    queued_.push_back({PointerAction::Kind::Up, screen, id, false});
  }
  queuedFingers_.push_back({id, PointerAction::Kind::Up, screen});
}

void Input::applyFingers() {
  if (queuedFingers_.empty() && fingersDown_.empty()) return;
  std::map<int, Touch> seen;
  for (const auto& [id, pos] : fingersDown_)
    seen[id] = {id, lifting_.count(id) ? TouchPhase::Ended : TouchPhase::Stationary, pos};
  for (int id : lifting_) fingersDown_.erase(id);
  lifting_.clear();
  for (const FingerEvent& f : queuedFingers_) {
    const bool down = fingersDown_.count(f.id) != 0;
    if (f.kind == PointerAction::Kind::Down) {
      if (!down) seen[f.id] = {f.id, TouchPhase::Began, f.screen};
      fingersDown_[f.id] = f.screen;
      continue;
    }
    if (!down) continue;
    Touch& t = seen[f.id];
    t.position = f.screen;
    fingersDown_[f.id] = f.screen;
    if (f.kind == PointerAction::Kind::Move) {
      if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
    } else if (t.phase == TouchPhase::Began) {
      lifting_.insert(f.id);  // a tap inside one frame: began now, ended next frame
    } else {
      t.phase = TouchPhase::Ended;
      fingersDown_.erase(f.id);
    }
  }
  queuedFingers_.clear();
  frame_.touches.clear();
  for (auto& [id, t] : seen) frame_.touches.push_back(t);
}

void Input::beginFrame() {
  PointerState& f = frame_;
  f.actions = std::move(queued_);
  queued_.clear();
  f.wentDown = f.wentUp = false;
  f.touches.clear();
  bool moved = false;
  for (const auto& a : f.actions) {
    if (!a.primary) continue;
    f.position = a.screen;
    if (a.kind == PointerAction::Kind::Down) {
      f.held = true;
      f.wentDown = true;
    } else if (a.kind == PointerAction::Kind::Up) {
      f.held = false;
      f.wentUp = true;
    } else {
      moved = true;
    }
  }
  if (f.held || f.wentDown || f.wentUp) {
    TouchPhase phase = f.wentDown ? TouchPhase::Began : f.wentUp ? TouchPhase::Ended
                       : moved    ? TouchPhase::Moved
                                  : TouchPhase::Stationary;
    f.touches.push_back({0, phase, f.position});
  }
  applyFingers();
  still_.position = f.position;
  backWentDown_ = false;
  // A press and release inside one frame still shows the key down for that frame.
  bool sawDown = false;
  for (bool down : queuedBack_) {
    if (down && !backHeld_) backWentDown_ = true;
    if (down) sawDown = true;
    backHeld_ = down;
  }
  if (sawDown && !backHeld_) {
    backHeld_ = true;
    queuedBack_ = {false};
  } else {
    queuedBack_.clear();
  }
}

}  // namespace eng
