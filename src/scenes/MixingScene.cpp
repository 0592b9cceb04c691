#include "scenes/MixingScene.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "scenes/FruitsPositionSet.h"
#include "scenes/MilkBottleLid.h"
#include "scenes/MixingSceneDrag.h"
#include "shell/Adverts.h"
#include "shell/Celebration.h"
#include "shell/FruitsSelectionScene.h"
#include "shell/SceneSwitch.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(MixingScene)

namespace {
constexpr eng::Vec2 kShelfIn{2.47f, 1.81f};
constexpr eng::Vec2 kShelfOut{8.53f, 1.81f};

void playEffect(eng::GameObject* o, bool on) {
  if (!o) return;
  if (auto* ps = o->get<eng::ParticleSystem>()) {
    if (on) ps->play();
    else ps->stop();
  }
}
}  // namespace

MixingScene::MixingScene() { handler("NextBtnPress", [this] { NextBtnPress(); }); }

void MixingScene::readFields(eng::FieldReader& f) {
  f.read("SideShelf", SideShelf);
  f.read("milkBottle", milkBottle);
  f.read("MilkLayer", MilkLayer);
  f.read("SugarBowl", SugarBowl);
  f.read("SugarLayer", SugarLayer);
  f.read("TrayItems", TrayItems);
  f.read("Fruits", Fruits);
  f.read("Flavours", Flavours);
  f.read("FlavourLayer", FlavourLayer);
  f.read("FlavorLayerSprite", FlavorLayerSprite);
  f.read("Scraper", Scraper);
  f.read("FinalLayer", FinalLayer);
  f.read("NextBtn", NextBtn);
  f.read("ScraperLayers", ScraperLayers);
  f.read("FinalLayerSprite", FinalLayerSprite);
  f.read("HandPointingObj", HandPointingObj);
  f.read("AllButons", AllButons);
}

MixingScene* MixingScene::find(eng::Engine& engine) {
  MixingScene* found = nullptr;
  engine.world.forEach([&found](eng::GameObject& o) {
    if (!found) found = o.get<MixingScene>();
  });
  return found;
}

void MixingScene::hint(const char* clip) {
  if (eng::GameObject* hand = HandPointingObj.get())
    if (auto* anim = hand->get<eng::Animation>()) anim->play(clip);
}

void MixingScene::scraperClip(const char* clip) {
  if (eng::GameObject* scraper = Scraper.get())
    if (auto* anim = scraper->get<eng::Animation>()) anim->play(clip);
}

void MixingScene::shelfIn(std::function<void()> then) {
  if (eng::GameObject* shelf = SideShelf.get())
    engine().tweens.move(*shelf, kShelfIn, 1.0f).delay(0.5f).ease(eng::Ease::OutBounce, 0.5f, 0.5f).onComplete(std::move(then));
}

void MixingScene::shelfOut(std::function<void()> then) {
  if (eng::GameObject* shelf = SideShelf.get())
    engine().tweens.move(*shelf, kShelfOut, 0.5f).ease(eng::Ease::Linear).onComplete(std::move(then));
}

eng::GameObject* MixingScene::fruitEntry(const std::vector<eng::Ref<eng::GameObject>>& entries) const {
  if (FruitCounter < 0 || FruitCounter >= static_cast<int>(entries.size())) return nullptr;
  return entries[static_cast<size_t>(FruitCounter)].get();
}

void MixingScene::nextTool(eng::GameObject* tool, const char* hintClip) {
  if (!tool) {
    eng::logError("MixingScene: the next tool is missing from the scene");
    return;
  }
  tool->setActive(true);
  shelfIn([this, tool, hintClip] {
    tool->add<MixingSceneDrag>();
    hint(hintClip);
  });
}

void MixingScene::start() {
  Adverts::HideBanner(engine());
  FruitCounter = FruitsSelectionScene::SelectFlavourNumber;
  if (eng::GameObject* next = NextBtn.get()) next->setActive(false);
  const size_t n = std::min({FlavorLayerSprite.size(), FinalLayerSprite.size(), ScraperLayers.size()});
  if (FruitCounter < 0 || FruitCounter >= static_cast<int>(n)) {
    eng::logError("MixingScene: fruit number " + std::to_string(FruitCounter) + " has no sprites; using 0");
    FruitCounter = 0;
  }
  if (n > 0) {
    const auto i = static_cast<size_t>(FruitCounter);
    if (eng::SpriteRenderer* layer = FlavourLayer.get()) layer->setSprite(FlavorLayerSprite[i]);
    if (eng::SpriteRenderer* layer = FinalLayer.get()) layer->setSprite(FinalLayerSprite[i]);
    eng::GameObject* scraper = Scraper.get();
    if (auto* blade = scraper && scraper->child(0) ? scraper->child(0)->get<eng::SpriteRenderer>() : nullptr)
      blade->setSprite(ScraperLayers[i]);
  }
  FlavoursBottlesPositions.clear();
  for (const auto& bottle : Flavours)
    FlavoursBottlesPositions.push_back(bottle.get() ? bottle.get()->localPosition() : eng::Vec2{});
  shelfIn([this] {
    if (eng::GameObject* bottle = milkBottle.get())
      if (eng::GameObject* lid = bottle->child(0)) lid->add<MilkBottleLid>();
    hint("HandPointingAnim");
  });
}

void MixingScene::MilkBottleDrag() {
  if (eng::GameObject* bottle = milkBottle.get()) bottle->add<MixingSceneDrag>();
  hint("HandPointingForMilk");
}

void MixingScene::MilkBottleWorking() {
  eng::GameObject* bottle = milkBottle.get();
  eng::GameObject* layer = MilkLayer.get();
  if (!bottle || !layer) return;
  eng::Tweener& tw = engine().tweens;
  tw.localRotate(*bottle, -80.0f, 0.5f).ease(eng::Ease::Linear).onComplete([this, bottle, layer, &tw] {
    playEffect(bottle->child(1), true);
    if (SoundManager* sm = SoundManager::instance) sm->PlayLoop(sm->MilkSound);
    tw.scale(*layer, {1.0f, 1.0f}, 2.0f).delay(0.2f).ease(eng::Ease::Linear).onComplete([this, bottle, &tw] {
      playEffect(bottle->child(1), false);
      if (SoundManager* sm = SoundManager::instance) sm->StopLoop();
      tw.localRotate(*bottle, 0.0f, 0.5f).ease(eng::Ease::Linear).onComplete([this, bottle, &tw] {
        tw.localJump(*bottle, {-0.9300003f, 1.47f}, 2.0f, 1, 0.5f).ease(eng::Ease::Linear).onComplete([this, bottle, &tw] {
          TaskCompleteCelebration(engine());
          eng::GameObject* lid = bottle->child(0);
          if (!lid) return;
          tw.localMove(*lid, {0.1810002f, 1.27f}, 0.5f).ease(eng::Ease::Linear);
          tw.fade(*lid, 1.0f, 0.25f).ease(eng::Ease::Linear).onComplete([this, bottle] {
            shelfOut([this, bottle] {
              bottle->setActive(false);
              nextTool(SugarBowl.get(), "HandPointingForSugar");
            });
          });
        });
      });
    });
  });
}

void MixingScene::SugarBowlWorking() {
  eng::GameObject* bowl = SugarBowl.get();
  eng::GameObject* layer = SugarLayer.get();
  if (!bowl || !layer) return;
  eng::Tweener& tw = engine().tweens;
  tw.localRotate(*bowl, 90.0f, 0.5f).ease(eng::Ease::Linear).onComplete([this, bowl, layer, &tw] {
    playEffect(bowl->child(2), true);
    if (SoundManager* sm = SoundManager::instance) sm->PlayLoop(sm->SugarSound);
    // The heap flattens while the layer on the plate grows.
    if (eng::GameObject* heap = bowl->child(0)) tw.scale(*heap, {1.190405f, 0.0f}, 2.0f).ease(eng::Ease::Linear);
    tw.scale(*layer, {1.0f, 1.0f}, 2.0f).ease(eng::Ease::Linear).onComplete([this, bowl, &tw] {
      playEffect(bowl->child(2), false);
      if (SoundManager* sm = SoundManager::instance) sm->StopLoop();
      tw.localRotate(*bowl, 0.0f, 0.5f).delay(0.25f).ease(eng::Ease::Linear).onComplete([this, bowl, &tw] {
        tw.localJump(*bowl, {-0.87f, 0.91f}, 2.0f, 1, 0.5f).ease(eng::Ease::Linear).onComplete([this, bowl] {
          TaskCompleteCelebration(engine());
          shelfOut([this, bowl] {
            bowl->setActive(false);
            nextTool(fruitEntry(Fruits), "HandPointingForFruits");
          });
        });
      });
    });
  });
}

void MixingScene::FruitsBowlWorking() {
  eng::GameObject* bowl = fruitEntry(Fruits);
  if (!bowl) return;
  const size_t n = bowl->childCount();
  eng::logInfo("Child Count is " + std::to_string(n));
  for (size_t i = 1; i < n; ++i) {
    eng::GameObject* piece = bowl->child(i);
    eng::logInfo(std::to_string(i));
    eng::logInfo(piece->path());
    piece->add<FruitsPositionSet>();
  }
  engine().tweens.localJump(*bowl, {-0.87f, 0.91f}, 2.0f, 1, 0.5f).delay(1.0f).ease(eng::Ease::Linear).onComplete([this, bowl] {
    // The only celebration of the scene without a vibration.
    TaskCompleteCelebration(engine(), false);
    shelfOut([this, bowl] {
      bowl->setActive(false);
      nextTool(fruitEntry(Flavours), "HandPointingForFlavour");
    });
  });
}

void MixingScene::FlavourBottleWorking() {
  eng::GameObject* bottle = fruitEntry(Flavours);
  eng::GameObject* cap = bottle ? bottle->child(0) : nullptr;
  eng::SpriteRenderer* layer = FlavourLayer.get();
  if (!cap || !layer) return;
  eng::Tweener& tw = engine().tweens;
  const eng::Vec2 home = FlavoursBottlesPositions[static_cast<size_t>(FruitCounter)];
  tw.localMoveY(*cap, cap->localPosition().y + 1.0f, 0.5f).ease(eng::Ease::Linear);
  tw.fade(*cap, 0.0f, 0.25f).delay(0.25f).ease(eng::Ease::Linear).onComplete([this, bottle, cap, layer, home, &tw] {
    tw.localRotate(*bottle, 120.0f, 0.5f).delay(0.25f).ease(eng::Ease::Linear).onComplete([this, bottle, cap, layer, home, &tw] {
      playEffect(bottle->child(1), true);
      tw.scale(layer->gameObject(), {1.0f, 1.0f}, 2.0f).delay(0.2f).ease(eng::Ease::Linear).onComplete([this, bottle, cap, home, &tw] {
        playEffect(bottle->child(1), false);
        tw.localRotate(*bottle, 0.0f, 0.5f).ease(eng::Ease::Linear).onComplete([this, bottle, cap, home, &tw] {
          tw.localMoveY(*cap, cap->localPosition().y - 1.0f, 0.5f).ease(eng::Ease::Linear);
          tw.fade(*cap, 1.0f, 0.25f).delay(0.25f).ease(eng::Ease::Linear).onComplete([this, bottle, home, &tw] {
            tw.localJump(*bottle, home, 2.0f, 1, 0.5f).delay(0.5f).ease(eng::Ease::Linear).onComplete([this] {
              TaskCompleteCelebration(engine());
              // The shelf stays out from here on.
              shelfOut([this] { ScraperMove(); });
            });
          });
        });
      });
    });
  });
}

void MixingScene::ScraperMove() {
  eng::GameObject* scraper = Scraper.get();
  if (!scraper) return;
  engine().tweens.move(*scraper, {4.19f, -1.13f}, 0.5f).ease(eng::Ease::Linear).onComplete([this, scraper] {
    scraper->add<MixingSceneDrag>();
    scraperClip("ScraperAnimation");
  });
}

void MixingScene::ScraperBackMove() {
  eng::GameObject* scraper = Scraper.get();
  if (!scraper) return;
  TaskCompleteCelebration(engine());
  engine().tweens.move(*scraper, {8.75f, -0.61f}, 0.5f).ease(eng::Ease::InElastic, 0.25f, 0.25f).onComplete([this] {
    TaskCompleteCelebration(engine());
    eng::logInfo("Next Scene");
    engine().rating.logEvent("MixingScene");
    engine().rating.showIfConditionsMet();
    if (eng::GameObject* next = NextBtn.get()) next->setActive(true);
  });
}

void MixingScene::NextBtnPress() {
  const SoundManager* sm = SoundManager::instance;
  SwitchScene(*this, sm ? sm->LevelsBtnSound : eng::AudioClip{}, AllButons, "RollMakingScene", 0.62f);
}

}  // namespace game
