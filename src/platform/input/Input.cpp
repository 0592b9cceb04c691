#include "platform/input/Input.h"

namespace eng {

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
  touches_.clear();
  for (auto& [id, t] : seen) touches_.push_back(t);
}

void Input::beginFrame() {
  frameActions_ = std::move(queued_);
  queued_.clear();
  wentDown_ = wentUp_ = false;
  touches_.clear();
  bool moved = false;
  for (const auto& a : frameActions_) {
    if (!a.primary) continue;
    position_ = a.screen;
    if (a.kind == PointerAction::Kind::Down) {
      held_ = true;
      wentDown_ = true;
    } else if (a.kind == PointerAction::Kind::Up) {
      held_ = false;
      wentUp_ = true;
    } else {
      moved = true;
    }
  }
  if (held_ || wentDown_ || wentUp_) {
    TouchPhase phase = wentDown_ ? TouchPhase::Began : wentUp_ ? TouchPhase::Ended
                       : moved   ? TouchPhase::Moved
                                 : TouchPhase::Stationary;
    touches_.push_back({0, phase, position_});
  }
  applyFingers();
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
