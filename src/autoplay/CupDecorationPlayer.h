#pragma once
// The cup decoration: the carousel turned to the chosen cup, the cup tapped
// and confirmed, one or more creams squirted from their bottle, the tick,
// then Next.
#include "autoplay/ScenePlayer.h"

namespace game {

class CupDecorationPlayer : public ScenePlayer {
 public:
  explicit CupDecorationPlayer(const Seat& seat);
  std::string plan() override;

 private:
  /// The cup stage: turn, tap, confirm.
  std::string chooseCup();
  /// Whether the carousel shows that cup's button, ready for a tap.
  bool onScreen(int cup) const;

  int cup_;
  int creamsWanted_;
  int creams_ = 0;
  bool cupTapped_ = false;
};

}  // namespace game
