#pragma once
// The basket of a catching game: on every physics step it jumps to the
// finger's x (clamped) at a fixed height, and rests, frozen, while nothing
// is held.
#include <string_view>

#include "minigames/CatchMember.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace eng {
class Rigidbody2D;
}

namespace game {

template <const CatchMember& M>
class CatchBasket : public eng::Component {
 public:
  static constexpr std::string_view kType = M.basket;
  std::string_view type() const override { return kType; }

  void readFields(eng::FieldReader& f) override;
  void start() override;
  void fixedUpdate(float dt) override;

  eng::Ref<eng::Camera> Cam;
  float maxWidth = M.maxWidth;
};

using AppleBasketController = CatchBasket<kAppleMember>;
using BasketController = CatchBasket<kFruitMember>;
using PineappleBasketController = CatchBasket<kPineMember>;

extern template class CatchBasket<kAppleMember>;
extern template class CatchBasket<kFruitMember>;
extern template class CatchBasket<kPineMember>;

}  // namespace game
