#include "shell/BgSoundController.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

RT_REGISTER_COMPONENT(BgSoundController)

eng::Ref<BgSoundController> BgSoundController::instance;

void BgSoundController::awake() {
  if (instance && instance.get() != this) {
    engine().world.destroy(gameObject());
    return;
  }
  instance = gameObject();
  engine().world.keepAcrossLoads(gameObject());
}

}  // namespace game
