#pragma once
// The contact handler of a picking game, on the basket's catching zone
// ("FruitsCollect": the fruit rides in the basket and the bar steps), on the
// floor (the fruit is squashed flat and fades) and on the zone for missed fruit
// (the fruit is removed). Objects without one of the member's tags are ignored.
#include <string_view>

#include "minigames/PickMember.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

template <const PickMember& M>
class PickGame;

template <const PickMember& M>
class PickCollect : public eng::Component {
 public:
  static constexpr std::string_view kType = M.collect;
  std::string_view type() const override { return kType; }

  void readFields(eng::FieldReader& f) override;
  void start() override;
  void onTriggerEnter(eng::Collider2D& other) override;
  void onCollisionEnter(eng::Collider2D& other) override;

  eng::Ref<PickGame<M>> controller;

 private:
  void take(eng::GameObject& fruit);
  void squash(eng::GameObject& fruit);
  void lose(eng::GameObject& fruit);
};

using GraphsCollect = PickCollect<kGrapesMember>;
using StrawbarryInBasket = PickCollect<kStrawberryMember>;

extern template class PickCollect<kGrapesMember>;
extern template class PickCollect<kStrawberryMember>;

}  // namespace game
