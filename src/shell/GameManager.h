#pragma once
// The process-wide game state: the flag that holds the game while the settings
// popup (or the parental gate) is open, and the loading-screen visit counter.
// The engine's input routing obeys the flag: nothing in the scene hears the
// pointer while it is set, so no handler checks it.

namespace game {

class GameManager {
 public:
  /// The one GameManager, created on first use.
  static GameManager& Instance();

  /// True while the settings popup or the parental gate is open.
  bool ForUI = false;
  /// Loading-scene starts since the process began.
  int addcount = 0;

 private:
  GameManager() = default;
};

}  // namespace game
