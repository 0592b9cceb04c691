#pragma once
// The catching games (apple, mixed fruit, pineapple): the finger stays down
// and the basket follows it under the lowest good fruit still falling, away
// from a shoe or a stone that would land first. The child style looks up every
// 0.7 s or so and slides the finger towards where the lowest fruit is then,
// roughly, never dodging a shoe or a stone.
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

  /// The child style's next look: where the finger heads until the next one.
  float childTarget();

  std::string goodTag_;
  float wobble_ = 0.0f;  // a child's hand is never quite under the fruit
  float fingerX_ = 0.0f; // the child style: where its finger is
};

}  // namespace game
