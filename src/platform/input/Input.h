#pragma once
// Input as the game reads it: one primary pointer (mouse, or the first
// finger), the touches, and the back key. The app and the automation driver
// feed raw events; the frame applies them in order. With multi-touch off only
// the first finger down is tracked until it lifts; the others are ignored.
//
// Modal input: a popup claims the pointer (an InputClaim on its root, or
// claim()); claims stack, the last one on top. While one stands, only objects
// under the top claimant hear the pointer: the router gives no other object a
// press, drag, release or click, and the polled pointer reads still (nothing
// held, nothing pressed or released, no touches) except through pointerFor()
// by what the claim holds. UI buttons answer by what is drawn on top, as
// without a claim (PointerRouter). The back key is never claimed.
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/Ref.h"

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

class GameObject;

/// The polled pointer of one frame.
struct PointerState {
  bool held = false, wentDown = false, wentUp = false;
  Vec2 position;  // the pointer's last place, screen pixels
  std::vector<Touch> touches;
  std::vector<PointerAction> actions;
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
  /// Still (empty) while a claim or a hold stands.
  const std::vector<PointerAction>& actions() const { return polled().actions; }

  // The primary pointer; still while a claim or a hold stands (the position stays true).
  bool pointerHeld() const { return polled().held; }
  bool pointerWentDown() const { return polled().wentDown; }
  bool pointerWentUp() const { return polled().wentUp; }
  Vec2 pointerPosition() const { return frame_.position; }
  bool backWentDown() const { return backWentDown_; }
  /// The touches of this frame, by finger id; without finger events the primary pointer is finger 0.
  /// None while a claim or a hold stands.
  const std::vector<Touch>& touches() const { return polled().touches; }

  /// `owner` takes the pointer over every claim before it, until its claim ends (release, or the
  /// owner destroyed); a second claim by the same owner moves it to the top.
  void claim(const GameObject& owner);
  /// Ends `owner`'s claim wherever it stands; the claim under it has the pointer again.
  void release(const GameObject& owner);
  /// Ends every claim (a scene switch).
  void releaseAll() { claims_.clear(); }
  /// A hold that outlives scenes, kept by the game outside any object: while one answers true
  /// the scene hears the pointer as under a claim, but no object holds it.
  static bool addHold(std::function<bool()> held);
  /// The object the pointer belongs to: the top claim whose owner is alive; null without one.
  GameObject* claimant() const;
  /// A claim or a hold stands.
  bool claimed() const;
  /// `object` hears the pointer: nothing claims it, or `object` is the claimant or under it.
  bool hears(const GameObject& object) const;
  /// The polled pointer as `reader` hears it: this frame's, or still.
  const PointerState& pointerFor(const GameObject& reader) const { return hears(reader) ? frame_ : still_; }

  /// The multi-touch switch; fingers already down keep being tracked.
  void setMultiTouch(bool on) { multiTouch_ = on; }

 private:
  friend class PointerRouter;  // routes the frame's actions itself, claims applied per object
  const PointerState& polled() const { return claimed() ? still_ : frame_; }
  void applyFingers();
  void heard(InputEvent::Kind kind, Vec2 screen, int finger = 0) {
    if (listener_) listener_({kind, screen, finger});
  }
  bool inPlay(Vec2 screen) const { return playArea_.size.x <= 0 || playArea_.contains(screen); }
  std::function<void(const InputEvent&)> listener_;
  Rect playArea_;
  std::vector<PointerAction> queued_;
  std::vector<bool> queuedBack_;
  PointerState frame_, still_;
  std::vector<Ref<GameObject>> claims_;  // bottom first
  bool backHeld_ = false, backWentDown_ = false;
  bool queuedHeld_ = false;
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
