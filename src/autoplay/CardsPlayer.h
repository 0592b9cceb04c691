#pragma once
// The card game: two cards turned at a time, a pair most times (the player
// remembers every face) and now and then two that differ.
#include "autoplay/ScenePlayer.h"

namespace game {

class CardsPlayer : public ScenePlayer {
 public:
  using ScenePlayer::ScenePlayer;
  std::string plan() override;

 private:
  int waits_ = 0;  // plans in a row that found no pair to tap
};

}  // namespace game
