/*
 * Waits until the button for the seat's fruit can be pressed, then taps it.
 */
#include "autoplay/SelectionPlayer.h"

namespace game {

std::string SelectionPlayer::plan() {
  if (!available("FruitsBtnPress", seat_.fruit)) {
    hand_.wait(0.1f);
    return "wait";
  }
  hand_.tapButton("FruitsBtnPress", seat_.fruit);
  hand_.wait(0.5f);
  return "fruit";
}

}  // namespace game
