#include "shell/EyeBlinkEffect.h"

#include "platform/Engine.h"
#include "platform/render/Graphic.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

RT_REGISTER_COMPONENT(EyeBlinkEffect)

void EyeBlinkEffect::start() {
  eng::GameObject& self = gameObject();
  // Each eye on its own timer would wink; the face's first lid leads.
  if (eng::GameObject* face = self.parent()) {
    for (eng::GameObject* sibling : face->children()) {
      auto* blink = sibling->get<EyeBlinkEffect>();
      if (!blink || !sibling->activeInHierarchy()) continue;
      if (lids_.empty() && blink != this) return;
      lids_.emplace_back(sibling);
    }
  } else {
    lids_.emplace_back(self);
  }
  phase(true);
}

void EyeBlinkEffect::phase(bool shown) {
  eng::Engine& e = engine();
  for (const auto& lid : lids_)
    if (eng::GameObject* o = lid.get())
      if (auto* g = o->get<eng::Graphic>()) g->setColor(eng::Color{1, 1, 1, shown ? 1.0f : 0.0f});
  // The timer belongs to this component: it ends with the scene, or when the component is removed.
  e.scheduler.after(gameObject(), e.random.range(kMinWait, kMaxWait), [this, shown] { phase(!shown); }).dependsOn(*this);
}

}  // namespace game
