#pragma once
// The catching games (apple, mixed fruit, pineapple): the finger stays down
// and the basket follows it under the lowest good fruit still falling, away
// from a shoe or a stone that would land first.
#include "autoplay/ScenePlayer.h"

namespace game {

class CatchPlayer : public ScenePlayer {
 public:
  /// `goodTag`: the tag of the fruit that fills the bar.
  CatchPlayer(const Seat& seat, std::string goodTag) : ScenePlayer(seat), goodTag_(std::move(goodTag)) {}
  std::string plan() override;

 private:
  /// Where the finger should be now, across the field.
  float target();

  std::string goodTag_;
  float wobble_ = 0.0f;  // a child's hand is never quite under the fruit
};

}  // namespace game
