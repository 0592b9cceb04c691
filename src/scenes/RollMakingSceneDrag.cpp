#include "scenes/RollMakingSceneDrag.h"

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenes/RollMakingScene.h"

namespace game {

RT_REGISTER_COMPONENT(RollMakingSceneDrag)

RollMakingSceneDrag::RollMakingSceneDrag()
    : DragIdiom(DragRow{.homeIsLocal = false, .tapSound = false}) {}

bool RollMakingSceneDrag::inRollingArea(eng::Vec2 p) { return p.x > -3.13f && p.x < 2.13f && p.y > -0.25f && p.y < 4.29f; }

bool RollMakingSceneDrag::isScraper() const { return gameObject().name() == "ScraperDragable"; }

void RollMakingSceneDrag::toolStart() {
  rollMakingScene = engine().world.findComponent<RollMakingScene>();
}

void RollMakingSceneDrag::hint(const char* clip) const {
  if (RollMakingScene* scene = rollMakingScene.get()) scene->hint(clip);
}

void RollMakingSceneDrag::toolPress() {
  if (!isScraper()) return;
  hint("SyrupHandPointingIdelAnim");
  goHome();
}

void RollMakingSceneDrag::toolDrag(eng::Vec2 target) {
  moveTo(target);
  eng::GameObject& o = gameObject();
  if (!isScraper() || !inRollingArea(o.position())) return;
  o.removeComponent(this);
  // The scraper carries one box collider per pass: each pass spends one.
  if (auto* box = o.get<eng::BoxCollider2D>()) o.removeComponent(box);
  hint("SyrupHandPointingIdelAnim");
  if (auto* sr = o.get<eng::SpriteRenderer>()) sr->setColor({1.0f, 1.0f, 1.0f, 0.0f});
  o.setPosition(RollMakingScene::kScraperHome);
  eng::GameObject* controller = engine().world.find("RollMakingScene");
  if (RollMakingScene* s = controller ? controller->get<RollMakingScene>() : nullptr) s->ScraperAnimationPlay();
}

void RollMakingSceneDrag::toolRelease() {
  if (!isScraper()) return;
  hint("SyrupScrapperHandPointingAnim");
  goHome();
}

}  // namespace game
