#pragma once
// The final decoration: a few categories opened in a random order, one item
// of each put on, the big tick, a number of bites (now and then a refill and
// more bites), then Replay to the next dessert.
#include <vector>

#include "autoplay/ScenePlayer.h"

namespace game {

class FinalDecorationPlayer : public ScenePlayer {
 public:
  explicit FinalDecorationPlayer(const Seat& seat);
  std::string plan() override;

 private:
  std::vector<int> categories_;  // still to open, in order
  int open_ = -1;                // the category open now, -1 for none or one not opened here
  bool itemPut_ = false;
  int bitesWanted_;
  int bites_ = 0;
  bool refilled_ = false;
};

}  // namespace game
