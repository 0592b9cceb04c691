#include "scenes/MilkBottleLid.h"

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "scenes/MixingScene.h"
#include "shell/GameManager.h"

namespace game {

RT_REGISTER_COMPONENT(MilkBottleLid)

void MilkBottleLid::start() { mixingScene_ = MixingScene::find(engine()); }

void MilkBottleLid::onPointerClick(const eng::PointerEvent&) {
  if (GameManager::Instance().ForUI) return;
  eng::GameObject& lid = gameObject();
  MixingScene* scene = mixingScene_;
  lid.removeComponent(this);
  if (auto* collider = lid.get<eng::Collider2D>()) lid.removeComponent(collider);
  if (!scene) return;
  scene->hint("HandPointingIdelAnim");
  engine().tweens.localMove(lid, {0.417f, 1.63f}, 0.5f).ease(eng::Ease::Linear);
  engine().tweens.fade(lid, 0.0f, 0.25f).delay(0.25f).ease(eng::Ease::Linear).onComplete([scene] {
    scene->MilkBottleDrag();
  });
}

}  // namespace game
