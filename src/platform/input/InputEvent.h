#pragma once
// One raw input change as the app, the driver and a replay hand it to Input.
#include "platform/core/Math.h"

namespace eng {

/// One input change, as Input takes it.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, FingerDown, FingerMove, FingerUp, BackDown, BackUp };
  Kind kind = Kind::PointerMove;
  Vec2 screen;     // screen pixels, origin top-left (pointer and fingers)
  int finger = 0;  // fingers only
  bool operator==(const InputEvent&) const = default;
};

}  // namespace eng
