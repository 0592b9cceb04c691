#pragma once
// A player built into the game (--autoplay, the driver's "autoplay"
// command): before every frame it looks at the scene and feeds input through
// InputInjector, as a finger would. The game supplies it (GameConfig); the app
// only runs it.
#include <cstdint>
#include <string>

namespace eng {

/// How the player plays: `Aiming` times its taps and steers the basket under the fruit; `Child`
/// taps at a young child's pace, without aiming, sometimes beside what it meant to tap.
enum class AutoplayStyle { Aiming, Child };

struct AutoplaySettings {
  uint64_t seed = 1;
  AutoplayStyle style = AutoplayStyle::Aiming;
  int desserts = 0;   // whole desserts to play before the run ends; 0: endless
  int firstFruit = 0; // the fruit of the first dessert; dessert i plays fruit (first + i) mod 6
};

class AutoPlayer {
 public:
  virtual ~AutoPlayer() = default;
  /// Looks at the game and feeds this frame's input, before the frame of `seconds` runs.
  virtual void beforeFrame(float seconds) = 0;
  /// Every dessert asked for is done.
  virtual bool finished() const = 0;
  /// The scene it made no progress in for too long (it stopped playing there), or "".
  virtual const std::string& stuckIn() const = 0;
  /// Plays on from the game's state as it is now, stuck or not, lifting whatever it held;
  /// `finishScene`: only to finish the scene, so never a Replay that would play it again.
  virtual void restart(bool finishScene) = 0;
};

}  // namespace eng
