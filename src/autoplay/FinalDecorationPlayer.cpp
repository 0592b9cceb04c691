/*
 * Chooses the next gesture from the buttons that can be tapped now, testing the latest stage
 * first: replay, bites, an open category, the next category, the big tick. The stage is read
 * afresh on every plan, while the fields hold the random choices and the counts. Bite, item and
 * category labels carry numbers, so that Autoplay sees new steps as progress.
 */
#include "autoplay/FinalDecorationPlayer.h"

#include <algorithm>

namespace game {
namespace {

constexpr int kItems = 6;
constexpr int kMaxBites = 9;
constexpr int kBitesForReplay = 3;
// The item handlers in the side bar's order.
const char* const kItemHandler[] = {"CandiesBtn", "FruitsBtn", "JelliesBtn", "MacaroonsBtn", "SprinklesBtn",
                                    "WafferSticksBtn"};
constexpr int kCategories = 6;

}  // namespace

FinalDecorationPlayer::FinalDecorationPlayer(const Seat& seat)
    : ScenePlayer(seat), bitesWanted_(random_.range(kBitesForReplay, kMaxBites + 1)) {
  std::vector<int> all{0, 1, 2, 3, 4, 5};
  // Shuffles all six, then keeps the first 1 to 6, which gives a random choice in random order
  // without repeats.
  for (int i = kCategories - 1; i > 0; --i) std::swap(all[static_cast<size_t>(i)], all[static_cast<size_t>(random_.range(0, i + 1))]);
  all.resize(static_cast<size_t>(random_.range(1, kCategories + 1)));
  categories_ = all;
}

std::string FinalDecorationPlayer::plan() {
  if (available("ReplayBtnPress") && bites_ >= bitesWanted_) {
    if (!refilled_ && available("RefillBtnPress") && chance(3)) {
      // At most one refill. The count starts over towards the same bitesWanted_, and " again"
      // keeps the second round's labels distinct from the first's.
      refilled_ = true;
      bites_ = 0;
      hand_.tapButton("RefillBtnPress");
      hand_.wait(1.0f);
      return "refill";
    }
    hand_.tapButton("ReplayBtnPress");
    hand_.wait(1.0f);
    return "replay";
  }
  if (available("BiteEatBtn")) {
    hand_.tapButton("BiteEatBtn");
    hand_.wait(random_.range(0.2f, 0.6f));
    return "bite " + std::to_string(++bites_) + (refilled_ ? " again" : "");
  }
  if (available("DoneBtnPress")) {  // a category is open
    // One plan puts the item on and the next closes the category. With open_ at -1 the category
    // was not opened here, so it is just closed and kItemHandler is not indexed.
    if (open_ >= 0 && !itemPut_) {
      hand_.tapButton(kItemHandler[open_], random_.range(0, kItems));
      hand_.wait(1.1f);
      itemPut_ = true;
      return "item " + std::to_string(open_);
    }
    hand_.tapButton("DoneBtnPress");
    hand_.wait(0.4f);
    open_ = -1;
    return "closed " + std::to_string(categories_.size());
  }
  if (!categories_.empty() && available("DecorationButton", categories_.front())) {
    open_ = categories_.front();
    // Taken off the list at the tap, so a category is tried once.
    categories_.erase(categories_.begin());
    itemPut_ = false;
    hand_.tapButton("DecorationButton", open_);
    hand_.wait(0.5f);
    return "category " + std::to_string(open_);
  }
  if (available("FinalDoneButtonPress")) {
    // Reached also when the next category's button cannot be tapped; those left are given up.
    categories_.clear();
    hand_.tapButton("FinalDoneButtonPress");
    hand_.wait(0.5f);
    return "final done";
  }
  hand_.wait(0.2f);
  return "wait";
}

}  // namespace game
