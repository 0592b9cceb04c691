#include "scenes/MixingSceneDrag.h"

#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "scenes/MixingScene.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(MixingSceneDrag)

namespace {
// The mixing tools ride on the shelf: home is local, the press adds a tap sound.
constexpr DragRow kRow{.homeIsLocal = true, .tapSound = true};
constexpr int kHeldOrder = 50;

void setOrder(eng::GameObject* o, int order) {
  if (!o) return;
  if (auto* sr = o->get<eng::SpriteRenderer>()) sr->setSortingOrder(order);
}

// Where a flavour bottle, known by its name, stands to pour over the plate.
eng::Vec2 flavourPouringPosition(const std::string& name) {
  if (name == "StrawbaryFlavorBottle") return {-3.160001f, -1.851f};
  if (name == "PineappleFlavorBottle") return {-3.580001f, -1.83f};
  return {-2.73f, -1.71f};
}
}  // namespace

MixingSceneDrag::MixingSceneDrag() : DragIdiom(kRow) {}

bool MixingSceneDrag::inMixingArea(eng::Vec2 p) { return p.x > -2.57f && p.x < 1.68f && p.y > -2.39f && p.y < -0.69f; }

bool MixingSceneDrag::inDropArea(eng::Vec2 p) { return p.x > -6.24f && p.x < -0.13f && p.y > -5.68f && p.y < -1.87f; }

MixingSceneDrag::Tool MixingSceneDrag::tool() const {
  const std::string& name = gameObject().name();
  if (name == "MilkBottle") return Tool::Milk;
  if (name == "SugarBowl") return Tool::Sugar;
  if (gameObject().tag() == "FruitsBowl") return Tool::Fruit;
  if (gameObject().tag() == "FlavourBottle") return Tool::Flavour;
  if (name == "Scraper") return Tool::Scraper;
  return Tool::None;
}

void MixingSceneDrag::toolStart() {
  if (auto* sr = gameObject().get<eng::SpriteRenderer>()) sort = sr->sortingOrder();
  mixingScene_ = engine().world.findComponent<MixingScene>();
}

void MixingSceneDrag::setOrders(int self, int child0, int child1) {
  setOrder(&gameObject(), self);
  setOrder(gameObject().child(0), child0);
  setOrder(gameObject().child(1), child1);
}

void MixingSceneDrag::toolPress() {
  switch (tool()) {
    case Tool::Milk: setOrder(&gameObject(), kHeldOrder); break;
    case Tool::Sugar: setOrders(kHeldOrder, kHeldOrder + 1, kHeldOrder + 2); break;
    case Tool::Fruit:
    case Tool::Flavour: break;
    case Tool::Scraper:
      if (mixingScene_) {
        mixingScene_->scraperClip("ScraperAnimationIdel");
        mixingScene_->hint("HandPointingForScraper");
      }
      return;
    case Tool::None: return;
  }
  if (mixingScene_) mixingScene_->hint("HandPointingIdelAnim");
}

void MixingSceneDrag::toolDrag(eng::Vec2 target) {
  eng::GameObject& o = gameObject();
  if (!watching_) {
    moved_ = o.localPosition();
    eng::logInfo("a");
    watching_ = true;
  }
  const eng::Vec2 d = moved_ - o.localPosition();
  if (d.x * d.x + d.y * d.y >= 1e-10f) {
    eng::logInfo("B");
    watching_ = false;
    stepped_ = false;
  }
  moveTo(target);
  const Tool t = tool();
  if (t == Tool::Scraper) {
    if (inMixingArea(o.localPosition()) && !stepped_) {
      stepped_ = true;
      mixingStep();
    }
  } else if (t != Tool::None && inDropArea(o.localPosition())) {
    drop(t);
  }
}

void MixingSceneDrag::mixingStep() {
  if (!mixingScene_) return;
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayLoop1(sm->ScrapperMixingSound);
  eng::GameObject* scraper = mixingScene_->Scraper.get();
  eng::GameObject* bladeObject = scraper ? scraper->child(0) : nullptr;
  auto* blade = bladeObject ? bladeObject->get<eng::SpriteRenderer>() : nullptr;
  eng::SpriteRenderer* mix = mixingScene_->FinalLayer.get();
  if (!blade || !mix) return;
  const float a = blade->color().a;
  if (a < 1.0f) {
    blade->setColor({1.0f, 1.0f, 1.0f, a + 0.008f});
    mix->setColor({1.0f, 1.0f, 1.0f, mix->color().a + 0.008f});
  } else if (eng::GameObject& m = mix->gameObject(); m.localScale().x < 1.0f) {
    const float dt = engine().time.deltaTime;
    m.setLocalScale({m.localScale().x + 0.1f * dt, m.localScale().y + 0.1f * dt});
  } else {
    eng::GameObject& o = gameObject();
    o.removeComponent(this);
    if (auto* box = o.get<eng::BoxCollider2D>()) o.removeComponent(box);
    mixingScene_->scraperClip("ScraperAnimationIdel");
    mixingScene_->ScraperBackMove();
  }
  // Everything on the plate fades under the mix, front to back, until a transparent one.
  if (eng::GameObject* tray = mixingScene_->TrayItems.get())
    for (eng::GameObject* item : tray->children()) {
      auto* sr = item->get<eng::SpriteRenderer>();
      if (!sr) continue;
      if (sr->color().a <= 0.0f) {
        eng::logInfo("abcd");
        break;
      }
      sr->setColor({1.0f, 1.0f, 1.0f, sr->color().a - 0.01f});
    }
}

void MixingSceneDrag::drop(Tool t) {
  eng::GameObject& o = gameObject();
  o.removeComponent(this);
  if (auto* box = o.get<eng::BoxCollider2D>()) o.removeComponent(box);
  if (mixingScene_) mixingScene_->hint("HandPointingIdelAnim");
  if (t == Tool::Milk) {
    setOrder(&o, sort);
    o.setLocalPosition({-5.56f, -1.42f});
    if (mixingScene_) mixingScene_->MilkBottleWorking();
  } else if (t == Tool::Fruit) {
    o.setLocalPosition({-0.47f, -2.41f});
    if (mixingScene_) mixingScene_->FruitsBowlWorking();
  } else if (t == Tool::Flavour) {
    o.setLocalPosition(flavourPouringPosition(o.name()));
    if (mixingScene_) mixingScene_->FlavourBottleWorking();
  } else {
    // The bowl tips over the plate: its heap and rim go behind the bowl's front.
    setOrders(sort, 17, 19);
    o.setLocalPosition({-1.385f, -1.487f});
    if (mixingScene_) mixingScene_->SugarBowlWorking();
  }
}

void MixingSceneDrag::toolRelease() {
  switch (tool()) {
    case Tool::Milk:
      setOrder(&gameObject(), sort);
      if (mixingScene_) mixingScene_->hint("HandPointingForMilk");
      break;
    case Tool::Sugar:
      setOrders(sort, sort + 1, sort + 2);
      if (mixingScene_) mixingScene_->hint("HandPointingForSugar");
      break;
    case Tool::Fruit:
      if (mixingScene_) mixingScene_->hint("HandPointingForFruits");
      break;
    case Tool::Flavour:
      if (mixingScene_) mixingScene_->hint("HandPointingForFlavour");
      break;
    case Tool::Scraper:
      if (mixingScene_) mixingScene_->scraperClip("ScraperAnimation");
      break;
    case Tool::None: return;  // an unknown tool stays where it was let go
  }
  goHome();
}

}  // namespace game
