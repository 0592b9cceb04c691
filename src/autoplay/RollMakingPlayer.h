#pragma once
// Roll making: a syrup chosen, rubbed over the sheet until the tick shows,
// the tick, then the scraper dragged over the sheet pass after pass, then Next.
#include "autoplay/ScenePlayer.h"

namespace game {

class RollMakingPlayer : public ScenePlayer {
 public:
  using ScenePlayer::ScenePlayer;
  std::string plan() override;

 private:
  /// One rub of the finger over the sheet, row after row.
  void paint();
  int passes_ = 0;
  int rubs_ = 0;
};

}  // namespace game
