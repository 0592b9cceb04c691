#include "autoplay/PickPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {
namespace {

constexpr float kZoneTop = -4.4f + 0.62f + 0.15f;  // the top of the zone across the basket's mouth
constexpr float kDropSpeed = 5.0f;
constexpr float kGravity = 9.81f;
constexpr float kSweep = 2.0f;  // the basket's speed
constexpr float kStep = 0.02f;
constexpr float kAim = 0.2f;  // close enough under the fruit to tap it
constexpr double kPatience = 3.0;  // seconds without a good chance before a tap anyway
// A young child's taps: one every 0.5 to 0.9 s, one in four a finger's width or two beside the fruit.
constexpr float kChildPauseMin = 0.5f, kChildPauseMax = 0.9f;
constexpr int kChildBesideOneIn = 4;
constexpr float kBesideMin = 0.45f, kBesideMax = 0.9f;

struct Hanging {
  eng::Vec2 tapAt;
  float bottom;
};

}  // namespace

float PickPlayer::basketAfter(float x, float dir, float seconds) const {
  // Step by step as the basket moves: it turns once beyond its bound.
  for (float t = 0; t < seconds; t += kStep) {
    if (x > bound_) dir = -1.0f;
    if (x < -bound_) dir = 1.0f;
    x += dir * kSweep * kStep;
  }
  return x;
}

std::string PickPlayer::plan() {
  if (std::string flow = miniGameFlow(); !flow.empty()) return flow;
  const eng::GameObject* basket = object("Basket");
  if (!basket) {
    hand_.wait(0.1f);
    return "wait";
  }
  const float x = basket->position().x;
  if (lastX_ && *lastX_ != x) dir_ = x > *lastX_ ? 1.0f : -1.0f;
  lastX_ = x;
  std::vector<Hanging> fruit;
  for (const std::string& tag : tags_)
    for (eng::GameObject* o : hand_.engine().world.findAllByTag(tag)) {
      const auto* c = o->get<eng::Collider2D>();
      // Hanging: a collider to tap and no body yet (a dropped fruit gets one).
      if (!o->activeInHierarchy() || !c || !c->enabled() || o->get<eng::Rigidbody2D>()) continue;
      const auto shape = c->outline();
      const eng::Vec2 centre = o->transformPoint(c->offset());
      const float half = shape.kind == eng::Collider2D::Outline::Kind::Box ? shape.size.y / 2 : shape.radius;
      fruit.push_back({centre, centre.y - half * std::fabs(o->lossyScale().y)});
    }
  if (fruit.empty()) {
    hand_.wait(0.1f);
    return "wait";
  }
  const std::string left = "pick " + std::to_string(fruit.size());
  if (seat_.child) {
    eng::Vec2 at = fruit[static_cast<size_t>(random_.range(0, static_cast<int>(fruit.size())))].tapAt;
    if (chance(kChildBesideOneIn)) {
      const float angle = random_.range(0.0f, 6.2831853f), r = random_.range(kBesideMin, kBesideMax);
      at = {at.x + r * std::cos(angle), at.y + r * std::sin(angle)};
    }
    hand_.tapWorld(at);
    hand_.wait(random_.range(kChildPauseMin, kChildPauseMax));
    return left;
  }
  if (chance(200)) {  // one tapped at random
    hand_.tapWorld(fruit[static_cast<size_t>(random_.range(0, static_cast<int>(fruit.size())))].tapAt);
    hand_.wait(0.2f);
    return left;
  }
  const Hanging* best = nullptr;
  float bestMiss = 1e9f;
  for (const Hanging& f : fruit) {
    const float drop = f.bottom - kZoneTop;
    const float t = (-kDropSpeed + std::sqrt(kDropSpeed * kDropSpeed + 2 * kGravity * std::max(drop, 0.0f))) / kGravity;
    // Fruit beyond the basket's reach falls on its rim at best.
    const float miss = std::fabs(basketAfter(x, dir_, t + 2 * kStep) - std::clamp(f.tapAt.x, -bound_, bound_));
    if (miss < bestMiss) {
      bestMiss = miss;
      best = &f;
    }
  }
  // A child who has waited long enough taps the best one there is.
  if (bestMiss < kAim) aimingSince_.reset();
  else if (!aimingSince_) aimingSince_ = hand_.now();
  if (bestMiss >= kAim && hand_.now() - *aimingSince_ < kPatience) {
    hand_.wait(1.0f / 60.0f);
    return left;
  }
  aimingSince_.reset();
  hand_.tapWorld(best->tapAt);
  hand_.wait(0.15f);
  return left;
}

}  // namespace game
