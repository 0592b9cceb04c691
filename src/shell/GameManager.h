#pragma once
// The process-wide game state: the flag that makes gameplay ignore input
// while the settings popup is open, and the loading-screen visit counter.

namespace game {

class GameManager {
 public:
  /// The one GameManager, created on first use.
  static GameManager& Instance();

  /// True while the settings popup is open.
  bool ForUI = false;
  /// Loading-scene starts since the process began.
  int addcount = 0;

 private:
  GameManager() = default;
};

}  // namespace game
