#include "shell/BgSoundController.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

RT_REGISTER_COMPONENT(BgSoundController)

BgSoundController* BgSoundController::instance = nullptr;

void BgSoundController::awake() {
  if (instance && instance != this) {
    engine().world.destroy(gameObject());
    return;
  }
  instance = this;
  engine().world.keepAcrossLoads(gameObject());
}

void BgSoundController::onDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
