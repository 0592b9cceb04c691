#include "scenes/MilkBottleLid.h"

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "scenes/LinearTweens.h"
#include "scenes/MixingScene.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(MilkBottleLid)

namespace {
constexpr eng::Vec2 kLidOff{0.417f, 1.63f};
constexpr float kLidSeconds = 0.5f;
constexpr float kFadeSeconds = 0.25f;
constexpr float kFadeDelay = 0.25f;
}  // namespace

void MilkBottleLid::start() { mixingScene_ = engine().world.findComponent<MixingScene>(); }

void MilkBottleLid::onPointerClick(const eng::PointerEvent&) {
  SoundManager::Play(&SoundManager::MilkLidSound);
  eng::GameObject& lid = gameObject();
  const eng::Ref<MixingScene> scene = mixingScene_;
  lid.removeComponent(this);
  if (auto* collider = lid.get<eng::Collider2D>()) lid.removeComponent(collider);
  if (!scene) return;
  scene->hint("HandPointingIdelAnim");
  // This component is gone already: the lid object carries the sequence.
  eng::Sequence s(lid);
  s.dependsOn(scene)
      .launch(lid, slideTo(kLidOff, kLidSeconds))
      .tween(lid, fadeTo(0.0f, kFadeSeconds, kFadeDelay))
      .call([scene] { scene->MilkBottleDrag(); });
  engine().sequences.run(std::move(s));
}

}  // namespace game
