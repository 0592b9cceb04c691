#pragma once
// The catch handler on the basket's catching zone ("FruitsCollect"): a fruit
// touching it moves the progress bar, plays the catch sound and the basket's
// clip, and stays in the basket.
#include <string_view>

#include "minigames/CatchMember.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

template <const CatchMember& M>
class CatchGame;

template <const CatchMember& M>
class CatchCollect : public eng::Component {
 public:
  static constexpr std::string_view kType = M.collect;
  std::string_view type() const override { return kType; }

  void readFields(eng::FieldReader& f) override;
  void start() override;
  void onTriggerEnter(eng::Collider2D& other) override;

  eng::Ref<CatchGame<M>> controller;
  /// The fill target of the latest catch; 0 until the first.
  float IncreaseBar = 0.0f;
};

using AppleCollect = CatchCollect<kAppleMember>;
using FruitCollect = CatchCollect<kFruitMember>;
using PineappleCollect = CatchCollect<kPineMember>;

extern template class CatchCollect<kAppleMember>;
extern template class CatchCollect<kFruitMember>;
extern template class CatchCollect<kPineMember>;

}  // namespace game
