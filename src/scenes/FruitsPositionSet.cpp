#include "scenes/FruitsPositionSet.h"

#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "scenes/MixingScene.h"

namespace game {

RT_REGISTER_COMPONENT(FruitsPositionSet)

void FruitsPositionSet::start() {
  mixingScene_ = engine().world.findComponent<MixingScene>();
  eng::GameObject& piece = gameObject();
  piece.setParent(nullptr, true);
  eng::Random& rnd = engine().random;
  const float x = rnd.range(-2.36f, 1.67f);
  const float y = rnd.range(-2.24f, -1.06f);
  const float delay = rnd.range(0.1f, 0.5f);
  engine().tweens.localJump(piece, {x, y}, 5.0f, 1, 0.5f).delay(delay).ease(eng::Ease::Linear).dependsOn(*this).onComplete([this] {
    eng::GameObject& o = gameObject();
    if (MixingScene* scene = mixingScene_.get()) o.setParent(scene->TrayItems.get(), true);
    o.removeComponent(this);
  });
  FruitSort();
}

void FruitsPositionSet::FruitSort() {
  // Always over before the hop ends (0.6 s at the soonest), so every piece gets its order.
  engine().scheduler.after(gameObject(), 0.5f, [this] {
    if (auto* sr = gameObject().get<eng::SpriteRenderer>()) sr->setSortingOrder(engine().random.range(5, 14));
  }).dependsOn(*this);
}

}  // namespace game
