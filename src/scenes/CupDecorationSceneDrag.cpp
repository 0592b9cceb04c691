#include "scenes/CupDecorationSceneDrag.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "scenes/CupDecorationScene.h"

namespace game {

RT_REGISTER_COMPONENT(CupDecorationSceneDrag)

namespace {
// Home is a world position; a release while the popup is open leaves the cursor alone; a press taps.
constexpr DragRow kRow{.homeIsLocal = false, .tapSound = true};
}  // namespace

CupDecorationSceneDrag::CupDecorationSceneDrag() : DragIdiom(kRow) {}

bool CupDecorationSceneDrag::inDropArea(eng::Vec2 p) { return p.x > -1.77f && p.x < 1.87f && p.y > -1.9f && p.y < 2.99f; }

bool CupDecorationSceneDrag::isBottle() const { return gameObject().name() == "WippingCreamBottleDefault"; }

void CupDecorationSceneDrag::toolStart() { cupDecorationScene_ = engine().world.findComponent<CupDecorationScene>(); }

void CupDecorationSceneDrag::toolPress() {
  if (isBottle() && cupDecorationScene_) cupDecorationScene_->pointing("PointingAnimationIdel");
}

void CupDecorationSceneDrag::toolDrag(eng::Vec2 target) {
  moveTo(target);
  eng::GameObject& o = gameObject();
  if (!isBottle() || !inDropArea(o.localPosition())) return;
  const eng::Ref<CupDecorationScene> scene = cupDecorationScene_;
  o.removeComponent(this);
  if (auto* collider = o.get<eng::Collider2D>()) o.removeComponent(collider);
  if (scene) scene->CreamBottleWorking();
}

void CupDecorationSceneDrag::toolRelease() {
  if (!isBottle()) return;  // anything else stays where it was let go
  eng::logInfo("a");
  if (cupDecorationScene_) cupDecorationScene_->pointing("PointingAnimation");
  goHome();
}

}  // namespace game
