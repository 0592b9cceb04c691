#pragma once
// The milk bottle's lid, clickable once the shelf has arrived: a click takes
// it off and, when it has faded, makes the bottle the current tool.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class MixingScene;

class MilkBottleLid : public eng::Component {
  RT_COMPONENT(MilkBottleLid)
 public:
  void start() override;
  void onPointerClick(const eng::PointerEvent& e) override;

 private:
  eng::Ref<MixingScene> mixingScene_;
};

}  // namespace game
