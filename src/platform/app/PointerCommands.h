#pragma once
// The driver's input commands: taps, presses, touches, drags, button clicks
// and the back key, each a real pointer change run through whole frames.
// Nothing here keeps an engine pointer across a frame: a frame may load
// another scene, so the camera and objects are looked up again each frame.
#include "platform/app/CommandArgs.h"
#include "platform/core/Math.h"

namespace eng {

class Automation;
class Button;
class GameObject;
class InputInjector;

class PointerCommands {
 public:
  explicit PointerCommands(Automation& driver) : driver_(driver) {}
  /// Registers click, tap, press, move, release, touch, drag and key.
  void addTo(CommandTable& table);

  /// A tap at the button's centre: press, a frame, release, a frame.
  void tapButton(const Button& b);
  /// The same at a screen point.
  void tapScreen(Vec2 px);
  /// Input goes in through the same calls the autoplay player makes.
  InputInjector injector() const;

 private:
  nlohmann::json click(const CommandArgs& a);
  nlohmann::json tap(const CommandArgs& a);
  nlohmann::json pressOrMove(const CommandArgs& a, bool press);
  nlohmann::json release(const CommandArgs& a);
  nlohmann::json touch(const CommandArgs& a);
  nlohmann::json drag(const CommandArgs& a);
  nlohmann::json key(const CommandArgs& a);

  /// The world point on screen through this frame's camera.
  Vec2 screenOfWorld(Vec2 world) const;
  /// Where a tap on the object lands (InputInjector::screenOf), or with `origin` its origin on screen.
  Vec2 screenOf(const GameObject& o, bool origin = false) const;

  Automation& driver_;
};

}  // namespace eng
