#pragma once
// The spawner of a catching game: a repeating timer that drops a random
// fruit template at a random x above the screen, while play is on.
#include <string>
#include <string_view>
#include <vector>

#include "minigames/CatchMember.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

template <const CatchMember& M>
class CatchGame;

template <const CatchMember& M>
class CatchGenerate : public eng::Component {
 public:
  static constexpr std::string_view kType = M.generate;
  std::string_view type() const override { return kType; }

  CatchGenerate();
  void readFields(eng::FieldReader& f) override;
  void start() override;

  /// One spawn (the repeating timer's handler).
  void spawn();

  /// Template names in assets/prefabs/.
  std::vector<std::string> Fruits;
  eng::Ref<CatchGame<M>> controller;
};

using AppleGenerate = CatchGenerate<kAppleMember>;
using FruitsGenerate = CatchGenerate<kFruitMember>;
using PineappleGenerate = CatchGenerate<kPineMember>;

extern template class CatchGenerate<kAppleMember>;
extern template class CatchGenerate<kFruitMember>;
extern template class CatchGenerate<kPineMember>;

}  // namespace game
