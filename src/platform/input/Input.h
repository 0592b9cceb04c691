#pragma once
// Input as the game reads it: one primary pointer (mouse, or the first
// finger), the touches, and the back key. The app and the automation driver
// feed raw events; the frame applies them in order. With multi-touch off only
// the first finger down is tracked until it lifts; the others are ignored.
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels, origin top-left
};

/// One raw pointer change, in screen pixels (origin top-left).
struct PointerAction {
  enum class Kind { Down, Move, Up };
  Kind kind;
  Vec2 screen;
  int finger = 0;       // the finger's id; 0 for the mouse
  bool primary = true;  // the primary pointer's change; false for another finger (multi-touch on)
};

class Input {
 public:
  // Feeding (app, automation driver).
  void pointerDown(Vec2 screen);
  void pointerMove(Vec2 screen);
  void pointerUp(Vec2 screen);
  void backKey(bool down);
  /// A finger touched the screen (small ids, 0 for the first finger down); the first finger
  /// down while no other drives the pointer is also the primary pointer.
  void fingerDown(int id, Vec2 screen);
  /// A finger that is down moved.
  void fingerMove(int id, Vec2 screen);
  /// A finger was lifted.
  void fingerUp(int id, Vec2 screen);

  /// Presses and fingers that go down outside this screen rectangle are ignored (the
  /// margins beside the game); a press held from inside follows the pointer anywhere.
  void setPlayArea(Rect area) { playArea_ = area; }

  /// Sees every change fed, as it is fed and before any is dropped: every input of the game passes
  /// here, from a window, the driver or a replay (the recorder listens).
  void setListener(std::function<void(const InputEvent&)> listener) { listener_ = std::move(listener); }

  /// Starts a frame: the queued events become this frame's actions.
  void beginFrame();
  /// This frame's pointer changes, in the order they happened: the primary pointer's and, with
  /// multi-touch on, the other fingers'.
  const std::vector<PointerAction>& actions() const { return frameActions_; }

  bool pointerHeld() const { return held_; }
  bool pointerWentDown() const { return wentDown_; }
  bool pointerWentUp() const { return wentUp_; }
  Vec2 pointerPosition() const { return position_; }
  bool backWentDown() const { return backWentDown_; }
  /// The touches of this frame, by finger id; without finger events the primary pointer is finger 0.
  const std::vector<Touch>& touches() const { return touches_; }

  /// The multi-touch switch; fingers already down keep being tracked.
  void setMultiTouch(bool on) { multiTouch_ = on; }

 private:
  void applyFingers();
  void heard(InputEvent::Kind kind, Vec2 screen, int finger = 0) {
    if (listener_) listener_({kind, screen, finger});
  }
  bool inPlay(Vec2 screen) const { return playArea_.size.x <= 0 || playArea_.contains(screen); }
  std::function<void(const InputEvent&)> listener_;
  Rect playArea_;
  std::vector<PointerAction> queued_;
  std::vector<PointerAction> frameActions_;
  std::vector<bool> queuedBack_;
  bool held_ = false, wentDown_ = false, wentUp_ = false;
  bool backHeld_ = false, backWentDown_ = false;
  bool queuedHeld_ = false;
  Vec2 position_;
  std::vector<Touch> touches_;
  struct FingerEvent {
    int id;
    PointerAction::Kind kind;
    Vec2 screen;
  };
  std::vector<FingerEvent> queuedFingers_;
  std::map<int, Vec2> fingersDown_;
  std::set<int> lifting_;
  std::set<int> tracked_;  // fingers down whose events count
  int primaryFinger_ = -1;  // the finger driving the pointer, or -1
  bool multiTouch_ = true;
};

}  // namespace eng
