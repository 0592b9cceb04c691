#pragma once
// The picking games (grapes, strawberries): the basket sweeps by itself; a
// fruit is tapped when the basket will be under it as it lands, and now and
// then one too early or too late, as a child would. The child style taps a
// fruit at random every 0.7 s or so, never timing the basket, and one tap in
// four lands beside the fruit it meant.
#include <optional>
#include <vector>

#include "autoplay/ScenePlayer.h"

namespace game {

class PickPlayer : public ScenePlayer {
 public:
  /// The tags the scene's fruit carry, and how far the basket goes before it turns.
  PickPlayer(const Seat& seat, std::vector<std::string> tags, float bound)
      : ScenePlayer(seat), tags_(std::move(tags)), bound_(bound) {}
  std::string plan() override;

 private:
  /// The basket's x when a fruit dropped now has fallen for `seconds`.
  float basketAfter(float x, float dir, float seconds) const;

  std::vector<std::string> tags_;
  float bound_;
  std::optional<float> lastX_;  // the basket's x when last looked at
  float dir_ = 1.0f;
  std::optional<double> aimingSince_;  // when the player began waiting for a fruit to come over the basket
};

}  // namespace game
