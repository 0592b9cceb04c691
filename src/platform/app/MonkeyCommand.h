#pragma once
// The driver's monkey: seeded random input in the active scene, as a child mashing the screen
// would give it: taps (anywhere, or on a button on screen), drags, one or more fingers, the back
// key, and the settings panel opened, its switches flipped and closed again. It never answers the exit prompt with Yes (while the
// prompt is up its next move is No), so a monkey run only ends when its events are done.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/CommandArgs.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace eng {

class Automation;
class PointerCommands;

class MonkeyCommand {
 public:
  MonkeyCommand(Automation& driver, PointerCommands& pointer) : driver_(driver), pointer_(pointer) {}
  /// Registers monkey.
  void addTo(CommandTable& table);

 private:
  struct Counts {
    long taps = 0, drags = 0, touches = 0, backs = 0, settings = 0, exitPrompts = 0, reloads = 0;
  };
  nlohmann::json monkey(const CommandArgs& a);
  void tap(Random& rng);
  void drag(Random& rng);
  void touch(Random& rng, bool multitouch);
  void backKey();
  /// The gear, one to three switches, and close; false where the scene has no gear to open.
  bool settings(Random& rng);
  Vec2 anyPoint(Random& rng) const;
  void pause(Random& rng, int most);

  Automation& driver_;
  PointerCommands& pointer_;
  Counts counts_;
};

}  // namespace eng
