#pragma once
// The fruit selection: the dessert's fruit is tapped.
#include "autoplay/ScenePlayer.h"

namespace game {

class SelectionPlayer : public ScenePlayer {
 public:
  using ScenePlayer::ScenePlayer;
  std::string plan() override;
};

}  // namespace game
