/*
 * Looks at the scene in a fixed order (Next, the scraper, the tick, the syrup buttons) and queues
 * gestures for the first that applies. Each branch returns a name, and the counters in two of
 * those names let repeated passes and rubs count as progress.
 */
#include "autoplay/RollMakingPlayer.h"

#include <vector>

namespace game {
namespace {

constexpr int kSyrups = 4;
constexpr const char* kScraper = "ScraperDragable";

}  // namespace

void RollMakingPlayer::paint() {
  std::vector<eng::Vec2> path;
  const float top = random_.range(2.6f, 3.9f);
  for (int r = 0; r < 8; ++r) {
    const float y = top - 0.35f * static_cast<float>(r);
    for (int i = 0; i <= 8; ++i) {
      // Even rows run right from -2.9 to 1.9 and odd rows run back, so the path stays unbroken;
      // with top at 3.0 the eighth row lies at 0.55.
      const float x = r % 2 ? 1.9f - 0.6f * static_cast<float>(i) : -2.9f + 0.6f * static_cast<float>(i);
      path.push_back({x, y});
    }
  }
  hand_.stroke(std::move(path));
  hand_.wait(0.1f);
}

std::string RollMakingPlayer::plan() {
  if (available("NextBtnPress")) {
    hand_.tapButton("NextBtnPress");
    hand_.wait(1.0f);
    return "next";
  }
  if (has(object(kScraper), "RollMakingSceneDrag")) {
    hand_.drag(kScraper, {random_.range(-0.3f, 0.3f), random_.range(1.8f, 2.2f)}, random_.range(0.3f, 0.6f));
    // The roll rolls up; the scraper comes back for the next strip.
    hand_.until([this] { return has(object(kScraper), "RollMakingSceneDrag") || available("NextBtnPress"); }, 4.0f);
    // The number cycles through 0 to 7, so it differs from that of the previous pass.
    return "pass " + std::to_string(++passes_ % 8);
  }
  if (available("doneBtn")) {
    hand_.tapButton("doneBtn");
    hand_.wait(0.5f);
    return "done";
  }
  int open = 0;
  for (int i = 0; i < kSyrups; ++i) open += available("SyrupBtn", i);
  if (open == kSyrups) {  // no syrup chosen yet
    hand_.tapButton("SyrupBtn", random_.range(0, kSyrups));
    hand_.wait(0.3f);
    return "syrup";
  }
  if (open > 0) {  // a syrup chosen: rub it on
    paint();
    return "rub " + std::to_string(++rubs_ % 20);
  }
  hand_.wait(0.2f);
  return "wait";
}

}  // namespace game
