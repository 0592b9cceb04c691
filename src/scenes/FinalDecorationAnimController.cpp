#include "scenes/FinalDecorationAnimController.h"

#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

RT_REGISTER_COMPONENT(FinalDecorationAnimController)

FinalDecorationAnimController::FinalDecorationAnimController() {
  // Every category's landing and release events, from its row of the table.
  for (size_t c = 0; c < kToppingCategories.size(); ++c) {
    handler(std::string(kToppingCategories[c].landingEvent), [this, c] {
      if (FinalDecorationScene* scene = finalDecorationScene.get()) scene->ItemLanded(c);
    });
    handler(std::string(kToppingCategories[c].releaseEvent), [this, c] {
      if (FinalDecorationScene* scene = finalDecorationScene.get()) scene->ItemReleased(c);
    });
  }
  handler("taptoEatBtnAl", [this] {
    if (FinalDecorationScene* scene = finalDecorationScene.get()) scene->ShowBiteButton();
  });
}

void FinalDecorationAnimController::start() {
  finalDecorationScene = engine().world.findComponent<FinalDecorationScene>();
  if (!finalDecorationScene) eng::logError("FinalDecorationAnimController: the scene has no FinalDecorationScene");
}

}  // namespace game
