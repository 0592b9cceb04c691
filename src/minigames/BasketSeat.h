#pragma once
// Where a caught fruit comes to rest. A fruit counts as caught as soon as its
// body grazes the zone across the basket's mouth, hanging over the rim or off
// to one side; left there it would ride beside the basket in the air.
#include "platform/physics/Collider2D.h"

namespace eng {
class GameObject;
}

namespace game {

/// Turns the caught fruit upright and moves it so its body (the outline its collider had) rests on the
/// bottom of the zone's box, within the box's width: inside the basket, between its back and front.
/// A zone without a collider, or a body without an outline, leaves the fruit where it is.
void SeatInBasket(eng::GameObject& fruit, const eng::Collider2D::Outline& body, const eng::GameObject& zone);

}  // namespace game
