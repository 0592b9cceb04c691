#include "scenes/CupDecoAnimController.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "scenes/CupDecorationScene.h"
#include "shell/Celebration.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(CupDecoAnimController)

CupDecoAnimController::CupDecoAnimController() {
  handler("CupChangeImage", [this] { CupChangeImage(); });
  handler("DoneBtnAL", [this] { DoneBtnAL(); });
  handler("CreamBtnAlert", [this] { CreamBtnAlert(); });
}

void CupDecoAnimController::start() { cupDecorationScene_ = engine().world.findComponent<CupDecorationScene>(); }

void CupDecoAnimController::CupChangeImage() {
  CupDecorationScene* scene = cupDecorationScene_.get();
  if (!scene) return;
  scene->setPicture(scene->MainCupSpriteChange.get(), CupDecorationScene::kCupPath, scene->cupSpriteNumber);
  SoundManager::Play(&SoundManager::ShakeSound);
}

void CupDecoAnimController::DoneBtnAL() {
  // A cup change replayed just before the first Done ends in the cream stage, where only a cream brings Done.
  if (CupDecorationScene* scene = cupDecorationScene_.get(); scene && scene->doneBtnCount == 0) scene->showDone(true);
}

void CupDecoAnimController::CreamBtnAlert() {
  CupDecorationScene* scene = cupDecorationScene_.get();
  if (!scene) return;
  scene->showDone(true);
  scene->showPanel(1, true);
  TaskCompleteCelebration(engine());
}

}  // namespace game
