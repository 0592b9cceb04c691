#include "minigames/BasketSeat.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace game {

namespace {
eng::Vec2 halfExtent(const eng::Collider2D::Outline& o) {
  switch (o.kind) {
    case eng::Collider2D::Outline::Kind::Box: return o.size * 0.5f;
    case eng::Collider2D::Outline::Kind::Circle: return {o.radius, o.radius};
    case eng::Collider2D::Outline::Kind::None: break;
  }
  return {};
}

eng::Vec2 magnitude(eng::Vec2 v) { return {std::abs(v.x), std::abs(v.y)}; }
}  // namespace

void SeatInBasket(eng::GameObject& fruit, const eng::Collider2D::Outline& body, const eng::GameObject& zone) {
  const auto* mouth = zone.get<eng::Collider2D>();
  if (!mouth || body.kind == eng::Collider2D::Outline::Kind::None) return;
  const eng::Collider2D::Outline box = mouth->outline();
  const eng::Vec2 room = halfExtent(box);
  fruit.setRotation(zone.rotation());
  // Worked out in the zone's frame, whatever the fruit's parent, and whatever
  // squash the basket is in the middle of.
  const eng::Vec2 zoneScale = magnitude(zone.lossyScale());
  const eng::Vec2 s = magnitude(fruit.lossyScale());
  const eng::Vec2 half = halfExtent(body).scaled({zoneScale.x > 0 ? s.x / zoneScale.x : 0.0f,
                                                   zoneScale.y > 0 ? s.y / zoneScale.y : 0.0f});
  const eng::Vec2 centre = zone.inverseTransformPoint(fruit.transformPoint(body.center));
  const float slack = std::max(room.x - half.x, 0.0f);
  const eng::Vec2 seat{std::clamp(centre.x, box.center.x - slack, box.center.x + slack), box.center.y - room.y + half.y};
  fruit.setPosition(fruit.position() + zone.transformPoint(seat) - zone.transformPoint(centre));
}

}  // namespace game
