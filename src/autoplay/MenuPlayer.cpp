#include "autoplay/MenuPlayer.h"

namespace game {

std::string MenuPlayer::plan() {
  // A parental gate left open is closed, never answered: the player stays in the game. An open album
  // is closed too: Play under it is there to see but takes no tap.
  for (const char* button : {"GateClose", "PrivacyOkay", "NoButton", "CloseAlbum", "PlayBtn"})
    if (available(button)) {
      hand_.tapButton(button);
      hand_.wait(0.5f);
      return button;
    }
  hand_.wait(0.1f);
  return "wait";
}

}  // namespace game
