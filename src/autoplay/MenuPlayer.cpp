#include "autoplay/MenuPlayer.h"

namespace game {

std::string MenuPlayer::plan() {
  for (const char* button : {"PrivacyOkay", "NoButton", "PlayBtn"})
    if (available(button)) {
      hand_.tapButton(button);
      hand_.wait(0.5f);
      return button;
    }
  hand_.wait(0.1f);
  return "wait";
}

}  // namespace game
