#pragma once
// The main menu: a parental gate closed, the privacy notice accepted with its
// OK, an exit prompt answered No, then Play.
#include "autoplay/ScenePlayer.h"

namespace game {

class MenuPlayer : public ScenePlayer {
 public:
  using ScenePlayer::ScenePlayer;
  std::string plan() override;
};

}  // namespace game
