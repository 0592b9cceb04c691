#include "platform/input/InputInjector.h"

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/UICanvas.h"

namespace eng {

std::optional<Vec2> InputInjector::screenOfWorld(Vec2 world) const {
  Camera* cam = engine_.mainCamera();
  if (!cam) return std::nullopt;
  return cam->worldToScreen(world);
}

std::optional<Vec2> InputInjector::screenOf(const GameObject& o) const {
  for (auto& c : o.components())
    if (auto* col = dynamic_cast<const Collider2D*>(c.get()); col && col->isActiveAndEnabled() && o.activeInHierarchy())
      return screenOfWorld(o.transformPoint(col->offset()));
  if (const auto box = ScreenBox::of(engine_, o)) return box->centre();
  return screenOfOrigin(o);
}

std::optional<Vec2> InputInjector::screenOfOrigin(const GameObject& o) const {
  if (o.getInParent<UICanvas>()) return UICanvas::uiToScreen(engine_.layout(), o.position());
  return screenOfWorld(o.position());
}

Button* InputInjector::button(std::string_view handler, int arg) const {
  Button* chosen = nullptr;
  engine_.world.forEach([&](GameObject& o) {
    if (auto* b = o.get<Button>(); b && b->isActiveAndEnabled() && b->handlerName() == handler &&
                                   b->argument() == arg && (!chosen || (!chosen->interactable() && b->interactable())))
      chosen = b;
  });
  return chosen;
}

void InputInjector::press(Vec2 screen) {
  engine_.input.pointerMove(screen);
  engine_.input.pointerDown(screen);
}

void InputInjector::move(Vec2 screen) { engine_.input.pointerMove(screen); }

void InputInjector::release() { engine_.input.pointerUp(engine_.input.pointerPosition()); }

void InputInjector::releaseAt(Vec2 screen) { engine_.input.pointerUp(screen); }

void InputInjector::back(bool down) { engine_.input.backKey(down); }

}  // namespace eng
