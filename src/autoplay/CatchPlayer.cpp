#include "autoplay/CatchPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {
namespace {

constexpr float kBasketY = -3.29f;
constexpr float kBasketReach = 3.6f;
// Below this a falling thing has passed the basket's mouth.
constexpr float kPassed = -3.0f;
const char* const kMessy = "MessyFruits";
// A young child: a look every 0.5 to 0.9 s (in frames), the finger slid at most this far a frame,
// and landing up to this far beside the fruit it chased.
constexpr int kChildLookMin = 30, kChildLookMax = 54;
constexpr float kChildSlide = 0.12f;
constexpr float kChildMiss = 1.0f;

struct Falling {
  float x = 0, y = 1e9f;
  bool found = false;
};

// The lowest thing of that tag still falling towards the basket.
Falling lowest(const eng::World& world, const std::string& tag) {
  Falling f;
  for (eng::GameObject* o : world.findAllByTag(tag)) {
    if (!o->activeInHierarchy() || !o->get<eng::Rigidbody2D>()) continue;  // a caught one has lost its body
    const eng::Vec2 p = o->position();
    if (p.y > kPassed && p.y < f.y) f = {p.x, p.y, true};
  }
  return f;
}

}  // namespace

float CatchPlayer::target() {
  const eng::World& world = hand_.engine().world;
  const Falling good = lowest(world, goodTag_), bad = lowest(world, kMessy);
  float x = good.found ? good.x + wobble_ : 0.0f;
  // A messy thing about to land where the basket waits: out of its way first.
  if (bad.found && bad.y < good.y && std::fabs(bad.x - x) < 1.4f) x = bad.x > 0 ? bad.x - 1.8f : bad.x + 1.8f;
  return std::clamp(x, -kBasketReach, kBasketReach);
}

float CatchPlayer::childTarget() {
  const Falling good = lowest(hand_.engine().world, goodTag_);
  return std::clamp(good.found ? good.x + random_.range(-kChildMiss, kChildMiss) : fingerX_, -kBasketReach, kBasketReach);
}

std::string CatchPlayer::plan() {
  if (std::string flow = miniGameFlow(); !flow.empty()) return flow;
  if (!object("Basket")) {
    hand_.wait(0.1f);
    return "wait";
  }
  if (seat_.child) {
    const float to = childTarget();
    hand_.follow(
        [this, to] {
          fingerX_ += std::clamp(to - fingerX_, -kChildSlide, kChildSlide);
          return eng::Vec2{fingerX_, kBasketY};
        },
        random_.range(kChildLookMin, kChildLookMax + 1));
  } else {
    wobble_ = random_.range(-0.25f, 0.25f);
    // A quarter of a second of following, then a fresh look.
    hand_.follow([this] { return eng::Vec2{target(), kBasketY}; }, 15);
  }
  int caught = 0;
  for (eng::GameObject* o : hand_.engine().world.findAllByTag(goodTag_))
    if (o->activeInHierarchy() && !o->get<eng::Rigidbody2D>()) ++caught;
  return "catch " + std::to_string(caught);
}

}  // namespace game
