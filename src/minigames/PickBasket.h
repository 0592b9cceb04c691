#pragma once
// The basket of a picking game: it sweeps left and right by itself at a fixed
// height, turning once it is strictly beyond its bound, and stands still during
// the hint and after the outcome. Its moves land on physics steps, so it also
// stands still while game time does.
#include <string_view>

#include "minigames/PickMember.h"
#include "platform/scene/Component.h"

namespace game {

template <const PickMember& M>
class PickBasket : public eng::Component {
 public:
  static constexpr std::string_view kType = M.basket;
  std::string_view type() const override { return kType; }

  void fixedUpdate(float dt) override;
  void update(float dt) override;

  float moveSpeed = picking::kMoveSpeed;
  bool moveRight = true;

 private:
  void sweep();
};

using GraphsBasket = PickBasket<kGrapesMember>;
using StrawbarryBasket = PickBasket<kStrawberryMember>;

extern template class PickBasket<kGrapesMember>;
extern template class PickBasket<kStrawberryMember>;

}  // namespace game
