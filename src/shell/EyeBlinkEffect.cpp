#include "shell/EyeBlinkEffect.h"

#include "platform/Engine.h"
#include "platform/render/Graphic.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

RT_REGISTER_COMPONENT(EyeBlinkEffect)

void EyeBlinkEffect::start() { phase(true); }

void EyeBlinkEffect::phase(bool shown) {
  eng::Engine& e = engine();
  if (auto* g = gameObject().get<eng::Graphic>()) g->setColor(eng::Color{1, 1, 1, shown ? 1.0f : 0.0f});
  // The timer belongs to this object: it ends with the scene.
  e.scheduler.after(gameObject(), e.random.range(kMinWait, kMaxWait), [this, shown] {
    if (!removed()) phase(!shown);
  });
}

}  // namespace game
