#include "shell/SplashDestroy.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

RT_REGISTER_COMPONENT(SplashDestroy)

void SplashDestroy::start() {
  eng::Engine& e = engine();
  eng::GameObject& self = gameObject();
  e.tweens.color(self, eng::Color{1, 1, 1, 0}, 1.0f)
      .delay(0.5f)
      .ease(eng::Ease::Linear)
      .onComplete([&e, &self] { e.world.destroy(self); });
}

}  // namespace game
