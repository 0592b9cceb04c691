#include "platform/input/PointerRouter.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphic.h"
#include "platform/render/MeshQuad.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UICanvas.h"

namespace eng {
namespace {

void collectUi(GameObject& o, bool ui, std::vector<Graphic*>& out) {
  if (!o.activeSelf()) return;
  ui = ui || o.get<UICanvas>();
  if (ui)
    for (auto& c : o.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && g->raycastTarget())
        out.push_back(g);
  for (GameObject* k : o.children()) collectUi(*k, ui, out);
}

void dispatch(GameObject* o, void (Component::*fn)(const PointerEvent&), const PointerEvent& e) {
  if (!o) return;
  std::vector<Component*> comps;
  for (auto& c : o->components()) comps.push_back(c.get());
  for (Component* c : comps)
    if (c->isActiveAndEnabled()) (c->*fn)(e);
}

}  // namespace

Graphic* PointerRouter::uiHit(Engine& engine, Vec2 px) {
  std::vector<Graphic*> all;
  for (GameObject* r : engine.world.roots()) collectUi(*r, false, all);
  const Vec2 p = UICanvas::screenToUi(engine.layout(), px);
  Graphic* top = nullptr;
  // Drawn later = on top: the highest order, and the last in hierarchy among equals.
  for (Graphic* g : all)
    if (g->containsPoint(p) && (!top || g->sortingOrder() >= top->sortingOrder())) top = g;
  return top;
}

GameObject* PointerRouter::worldHit(Engine& engine, Vec2 w) {
  GameObject* top = nullptr;
  int topOrder = 0;
  engine.world.forEach([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      auto* col = dynamic_cast<Collider2D*>(c.get());
      if (!col || !col->isActiveAndEnabled() || !col->overlapPoint(w)) continue;
      const auto* sr = o.get<SpriteRenderer>();
      const int order = sr ? sr->sortingOrder() : 0;
      if (!top || order >= topOrder) {
        top = &o;
        topOrder = order;
      }
      break;
    }
  });
  return top;
}

MeshQuad* PointerRouter::meshHit(Engine& engine, Vec2 w, unsigned layerMask, Vec2& uv) {
  MeshQuad* top = nullptr;
  engine.world.forEach([&](GameObject& o) {
    auto* q = o.get<MeshQuad>();
    Vec2 hit;
    if (q && q->raycast(w, layerMask, hit) && (!top || q->sortingOrder() >= top->sortingOrder())) {
      top = q;
      uv = hit;
    }
  });
  return top;
}

bool PointerRouter::overUi(Engine& engine) { return uiHit(engine, engine.input.pointerPosition()) != nullptr; }

void PointerRouter::route(Engine& engine) {
  Input& in = engine.input;
  Camera* cam = engine.mainCamera();
  auto toWorld = [&](Vec2 px) { return cam ? cam->screenToWorld(px) : px; };
  // A claim may start or end at any click: each action asks who hears it as it comes.
  auto heard = [&in](GameObject* o) { return o && in.hears(*o) ? o : nullptr; };
  for (const PointerAction& a : in.frame_.actions) {
    // The primary pointer is one press at a time; each other finger is its own.
    const int key = a.primary ? -1 : a.finger;
    const PointerEvent ev{toWorld(a.screen), a.screen, a.finger};
    switch (a.kind) {
      case PointerAction::Kind::Down: {
        Press& p = pressed_[key];
        p = Press{};
        p.screen = a.screen;
        p.finger = a.finger;
        if (Graphic* g = uiHit(engine, a.screen)) {
          // The UI is taken by what is drawn on top, claims or not: a popup's dim covers what is below
          // it, and a button drawn over the popup (the settings gear over the album) still answers.
          auto* b = g->gameObject().getInParent<Button>();
          if (b && b->isActiveAndEnabled() && b->interactable()) {
            b->press();
            p.button = Ref<GameObject>(&b->gameObject());
          }
          break;
        }
        GameObject* hit = heard(worldHit(engine, ev.world));
        p.world = Ref<GameObject>(hit);
        dispatch(hit, &Component::onPointerDown, ev);
        break;
      }
      case PointerAction::Kind::Move:
        if (auto it = pressed_.find(key); it != pressed_.end()) it->second.screen = a.screen;
        break;
      case PointerAction::Kind::Up: {
        auto it = pressed_.find(key);
        if (it == pressed_.end()) break;
        const Press p = it->second;
        pressed_.erase(it);
        if (GameObject* bo = p.button.get()) {
          auto* b = bo->get<Button>();
          Graphic* g = uiHit(engine, a.screen);
          const bool over = g && g->gameObject().getInParent<Button>() == b;
          if (b && over) b->click();
          else if (b) b->cancel();
        }
        // A press from before a claim is held through it, but its release under the claim reaches nothing.
        if (GameObject* wo = heard(p.world.get())) {
          dispatch(wo, &Component::onPointerUp, ev);
          if (resolveObject(wo->id()) && worldHit(engine, ev.world) == wo) dispatch(wo, &Component::onPointerClick, ev);
        }
        break;
      }
    }
  }
  // Every press still held drags what it pressed, once a frame, unless a claim holds the pointer elsewhere.
  std::vector<std::pair<Ref<GameObject>, PointerEvent>> drags;
  for (const auto& [key, p] : pressed_)
    if (p.world) drags.push_back({p.world, PointerEvent{toWorld(p.screen), p.screen, p.finger}});
  for (const auto& [wo, ev] : drags) dispatch(heard(wo.get()), &Component::onPointerDrag, ev);
}

}  // namespace eng
