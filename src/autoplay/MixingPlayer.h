#pragma once
// The mixing scene: the lid tapped, each tool dragged onto the plate once it
// can be dragged (it carries its drag component), the scraper stirred until
// it leaves, then Next.
#include "autoplay/ScenePlayer.h"

namespace game {

class MixingPlayer : public ScenePlayer {
 public:
  using ScenePlayer::ScenePlayer;
  std::string plan() override;

 private:
  void stir();
};

}  // namespace game
