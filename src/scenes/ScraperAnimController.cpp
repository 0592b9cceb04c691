#include "scenes/ScraperAnimController.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenes/RollMakingScene.h"
#include "shell/Celebration.h"

namespace game {

RT_REGISTER_COMPONENT(ScraperAnimController)

ScraperAnimController::ScraperAnimController() {
  handler("ScraperMask", [this] { ScraperMask(); });
  handler("FinalRollSet", [this] { FinalRollSet(); });
  handler("AgainScraperSet", [this] { AgainScraperSet(); });
}

void ScraperAnimController::start() {
  rollMakingScene = engine().world.findComponent<RollMakingScene>();
}

void ScraperAnimController::ScraperMask() {
  if (eng::GameObject* strip = gameObject().child(0)) strip->setParent(nullptr, true);
}

void ScraperAnimController::FinalRollSet() { TaskCompleteCelebration(engine()); }

void ScraperAnimController::AgainScraperSet() {
  RollMakingScene* scene = rollMakingScene.get();
  if (!scene) return;
  scene->showRoll(scene->ScraperCounter);
  scene->AgainScraperDrag();
}

}  // namespace game
