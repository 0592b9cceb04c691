#pragma once
// Where an object is on screen, from what its graphics draw this frame: the
// box around them in window pixels (rotation and crops included). The driver
// reports it, and taps aim at it where an object has no collider.
#include <optional>

#include "platform/core/Math.h"

namespace eng {

class Engine;
class GameObject;

class ScreenBox {
 public:
  /// The box around the object's own graphics or, when it draws nothing itself, around its
  /// children's; none when nothing of it is drawn (hidden, switched off, transparent). A label's
  /// box is its font's height by its wrap width, or an estimate of its text's width.
  static std::optional<Rect> of(Engine& engine, const GameObject& object);
};

}  // namespace eng
