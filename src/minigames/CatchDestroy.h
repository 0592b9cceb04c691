#pragma once
// The remover on every falling fruit: a fruit the basket missed goes once it
// is well below the screen.
#include <string_view>

#include "minigames/CatchMember.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

template <const CatchMember& M>
class CatchGame;

template <const CatchMember& M>
class CatchDestroy : public eng::Component {
 public:
  static constexpr std::string_view kType = M.destroy;
  std::string_view type() const override { return kType; }

  void readFields(eng::FieldReader& f) override;
  void start() override;
  void update(float dt) override;

  eng::Ref<CatchGame<M>> controller;
};

using AppleDestroy = CatchDestroy<kAppleMember>;
using FruitDestroy = CatchDestroy<kFruitMember>;
using PineappleFruitDestroy = CatchDestroy<kPineMember>;

extern template class CatchDestroy<kAppleMember>;
extern template class CatchDestroy<kFruitMember>;
extern template class CatchDestroy<kPineMember>;

}  // namespace game
