#pragma once
// Put on each piece of the fruit bowl when it tips over the plate: the piece
// leaves the bowl, hops to a random spot on the plate and settles among the
// other things lying there.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class MixingScene;

class FruitsPositionSet : public eng::Component {
  RT_COMPONENT(FruitsPositionSet)
 public:
  void start() override;

 private:
  /// The wait after which the piece takes a random sorting order ("FruitSort").
  void FruitSort();

  eng::Ref<MixingScene> mixingScene_;
};

}  // namespace game
