#pragma once
// Receives the events of the final decoration's clips (the cup's six topping
// clips and the tap-to-eat hint's) and hands them to the scene's controller.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "scenes/FinalDecorationScene.h"

namespace game {

class FinalDecorationAnimController : public eng::Component {
  RT_COMPONENT(FinalDecorationAnimController)
 public:
  FinalDecorationAnimController();
  void start() override;

  eng::Ref<FinalDecorationScene> finalDecorationScene;
};

}  // namespace game
