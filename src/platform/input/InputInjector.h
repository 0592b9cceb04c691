#pragma once
// Input made up by a program rather than a finger: the automation driver's
// pointer commands and the autoplay player both go through here, so their
// taps and drags land where a finger on the object would, and reach the game
// the same way the window's events do (Input's feeding calls).
#include <optional>
#include <string_view>

#include "platform/core/Math.h"

namespace eng {

class Button;
class Engine;
class GameObject;

class InputInjector {
 public:
  explicit InputInjector(Engine& engine) : engine_(engine) {}

  /// The world point on screen through this frame's camera; none without a camera.
  std::optional<Vec2> screenOfWorld(Vec2 world) const;
  /// Where a finger taps the object: the centre of its collider, or of what it draws when it has
  /// none, or its origin when it draws nothing; none for a world object without a camera.
  std::optional<Vec2> screenOf(const GameObject& object) const;
  /// The object's origin on screen (UI objects in UI space), where a drag grabs it so that the
  /// object follows the drag's path; none for a world object without a camera.
  std::optional<Vec2> screenOfOrigin(const GameObject& object) const;
  /// The active button bound to handler(arg), an interactable one first; null when there is none.
  Button* button(std::string_view handler, int arg) const;

  /// The pointer goes down at `screen` (moved there first).
  void press(Vec2 screen);
  /// The pointer moves to `screen`.
  void move(Vec2 screen);
  /// The pointer comes up where it is.
  void release();
  /// The pointer comes up at `screen`.
  void releaseAt(Vec2 screen);
  /// The back key goes down (true) or up.
  void back(bool down);

 private:
  Engine& engine_;
};

}  // namespace eng
