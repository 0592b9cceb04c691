#include "scenes/MixingScene.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "scenes/FruitsPositionSet.h"
#include "scenes/LinearTweens.h"
#include "scenes/MilkBottleLid.h"
#include "scenes/MixingSceneDrag.h"
#include "shell/Adverts.h"
#include "shell/Celebration.h"
#include "shell/FruitsSelectionScene.h"
#include "shell/SceneObjects.h"
#include "shell/SceneSwitch.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(MixingScene)

namespace {
using eng::GameObject;
using eng::Ref;
using eng::Vec2;

// The shelf.
constexpr Vec2 kShelfIn{2.47f, 1.81f};
constexpr Vec2 kShelfOut{8.53f, 1.81f};
constexpr float kShelfInSeconds = 1.0f;
constexpr float kShelfInDelay = 0.5f;
constexpr float kShelfBounce = 0.5f;  // amplitude and period
constexpr float kShelfOutSeconds = 0.5f;

// Pouring: a tool tips, its layer on the plate grows, it rights itself and hops home.
constexpr float kTipSeconds = 0.5f;
constexpr float kPourSeconds = 2.0f;
constexpr float kPourDelay = 0.2f;
constexpr Vec2 kFullLayer{1.0f, 1.0f};
constexpr float kHopPower = 2.0f;
constexpr float kHopSeconds = 0.5f;

constexpr float kMilkTilt = -80.0f;
constexpr Vec2 kMilkBottleHome{-0.9300003f, 1.47f};
constexpr Vec2 kLidOn{0.1810002f, 1.27f};
constexpr float kLidSeconds = 0.5f;
constexpr float kFadeSeconds = 0.25f;

constexpr float kSugarTilt = 90.0f;
constexpr Vec2 kEmptyHeap{1.190405f, 0.0f};
constexpr float kSugarRightingDelay = 0.25f;
constexpr Vec2 kBowlHome{-0.87f, 0.91f};

constexpr float kFruitBowlHopDelay = 1.0f;

constexpr float kCapLift = 1.0f;
constexpr float kCapSeconds = 0.5f;
constexpr float kCapFadeDelay = 0.25f;
constexpr float kFlavourTilt = 120.0f;
constexpr float kFlavourTiltDelay = 0.25f;
constexpr float kFlavourHomeDelay = 0.5f;

constexpr Vec2 kScraperAtPlate{4.19f, -1.13f};
constexpr float kScraperInSeconds = 0.5f;
constexpr Vec2 kScraperAway{8.75f, -0.61f};
constexpr float kScraperAwaySeconds = 0.5f;
constexpr float kScraperElastic = 0.25f;  // amplitude and period

// The calls that start and stop a pour: its particle effect and, for milk and sugar, its loop sound.
std::function<void()> startPour(const Ref<GameObject>& stream, eng::AudioClip SoundManager::*sound = nullptr) {
  return [stream, sound] {
    PlayParticles(stream, true);
    if (SoundManager* sm = SoundManager::instance.get(); sm && sound) sm->PlayLoop(sm->*sound);
  };
}

std::function<void()> stopPour(const Ref<GameObject>& stream, bool withSound) {
  return [stream, withSound] {
    PlayParticles(stream, false);
    if (SoundManager* sm = SoundManager::instance.get(); sm && withSound) sm->StopLoop();
  };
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

void MixingScene::hint(const char* clip) {
  PlayClip(HandPointingObj.get(), clip);
}

void MixingScene::scraperClip(const char* clip) {
  PlayClip(Scraper.get(), clip);
}

void MixingScene::shelfIn(eng::Sequence& s) const {
  s.tween(SideShelf, [](eng::Tweener& tw, GameObject& shelf) -> eng::Tween& {
    return tw.move(shelf, kShelfIn, kShelfInSeconds).delay(kShelfInDelay).ease(eng::Ease::OutBounce, kShelfBounce, kShelfBounce);
  });
}

void MixingScene::shelfOut(eng::Sequence& s) const { s.tween(SideShelf, moveTo(kShelfOut, kShelfOutSeconds)); }

Ref<GameObject> MixingScene::fruitEntry(const std::vector<Ref<GameObject>>& entries) const {
  if (FruitCounter < 0 || FruitCounter >= static_cast<int>(entries.size())) return nullptr;
  return entries[static_cast<size_t>(FruitCounter)];
}

void MixingScene::nextTool(eng::Sequence& s, Ref<GameObject> used, Ref<GameObject> tool, const char* hintClip) {
  s.call([used, tool] {
     Show(used, false);
     if (!tool) eng::logError("MixingScene: the next tool is missing from the scene");
     Show(tool, true);
   }).dependsOn(tool);
  shelfIn(s);
  s.call([this, tool, hintClip] {
    tool->add<MixingSceneDrag>();
    hint(hintClip);
  });
}

void MixingScene::start() {
  Adverts::HideBanner(engine());
  FruitCounter = FruitsSelectionScene::SelectFlavourNumber;
  Show(NextBtn, false);
  const size_t n = std::min({FlavorLayerSprite.size(), FinalLayerSprite.size(), ScraperLayers.size()});
  if (FruitCounter < 0 || FruitCounter >= static_cast<int>(n)) {
    eng::logError("MixingScene: fruit number " + std::to_string(FruitCounter) + " has no sprites; using 0");
    FruitCounter = 0;
  }
  if (n > 0) {
    const auto i = static_cast<size_t>(FruitCounter);
    if (eng::SpriteRenderer* layer = FlavourLayer.get()) layer->setSprite(FlavorLayerSprite[i]);
    if (eng::SpriteRenderer* layer = FinalLayer.get()) layer->setSprite(FinalLayerSprite[i]);
    GameObject* scraper = Scraper.get();
    if (auto* blade = scraper && scraper->child(0) ? scraper->child(0)->get<eng::SpriteRenderer>() : nullptr)
      blade->setSprite(ScraperLayers[i]);
  }
  FlavoursBottlesPositions.clear();
  for (const auto& bottle : Flavours)
    FlavoursBottlesPositions.push_back(bottle.get() ? bottle.get()->localPosition() : Vec2{});
  eng::Sequence s(*this);
  shelfIn(s);
  s.call([this] {
    if (GameObject* bottle = milkBottle.get())
      if (GameObject* lid = bottle->child(0)) lid->add<MilkBottleLid>();
    hint("HandPointingAnim");
  });
  engine().sequences.run(std::move(s));
}

void MixingScene::MilkBottleDrag() {
  if (GameObject* bottle = milkBottle.get()) bottle->add<MixingSceneDrag>();
  hint("HandPointingForMilk");
}

void MixingScene::MilkBottleWorking() {
  GameObject* bottle = milkBottle.get();
  if (!bottle) return;
  const Ref<GameObject> lid = bottle->child(0), stream = bottle->child(1);
  eng::Sequence s(*this);
  s.dependsOn(milkBottle, MilkLayer)
      .tween(milkBottle, rotateTo(kMilkTilt, kTipSeconds))
      .call(startPour(stream, &SoundManager::MilkSound))
      .tween(MilkLayer, scaleTo(kFullLayer, kPourSeconds, kPourDelay))
      .call(stopPour(stream, true))
      .tween(milkBottle, rotateTo(0.0f, kTipSeconds))
      .tween(milkBottle, jumpTo(kMilkBottleHome, kHopPower, kHopSeconds))
      .call([this] { TaskCompleteCelebration(engine()); })
      // The lid goes back on and shows again; the shelf leaves once it shows, while it still slides.
      .launch(lid, slideTo(kLidOn, kLidSeconds))
      .tween(lid, fadeTo(1.0f, kFadeSeconds));
  shelfOut(s);
  nextTool(s, milkBottle, SugarBowl, "HandPointingForSugar");
  engine().sequences.run(std::move(s));
}

void MixingScene::SugarBowlWorking() {
  GameObject* bowl = SugarBowl.get();
  if (!bowl) return;
  const Ref<GameObject> heap = bowl->child(0), stream = bowl->child(2);
  eng::Sequence s(*this);
  s.dependsOn(SugarBowl, SugarLayer)
      .tween(SugarBowl, rotateTo(kSugarTilt, kTipSeconds))
      .call(startPour(stream, &SoundManager::SugarSound));
  // The heap flattens while the layer on the plate grows.
  if (heap) s.launch(heap, scaleTo(kEmptyHeap, kPourSeconds));
  s.tween(SugarLayer, scaleTo(kFullLayer, kPourSeconds))
      .call(stopPour(stream, true))
      .tween(SugarBowl, rotateTo(0.0f, kTipSeconds, kSugarRightingDelay))
      .tween(SugarBowl, jumpTo(kBowlHome, kHopPower, kHopSeconds))
      .call([this] { TaskCompleteCelebration(engine()); });
  shelfOut(s);
  nextTool(s, SugarBowl, fruitEntry(Fruits), "HandPointingForFruits");
  engine().sequences.run(std::move(s));
}

void MixingScene::FruitsBowlWorking() {
  const Ref<GameObject> bowl = fruitEntry(Fruits);
  GameObject* b = bowl.get();
  if (!b) return;
  const size_t n = b->childCount();
  eng::logInfo("Child Count is " + std::to_string(n));
  for (size_t i = 1; i < n; ++i) {
    GameObject* piece = b->child(i);
    eng::logInfo(std::to_string(i));
    eng::logInfo(piece->path());
    piece->add<FruitsPositionSet>();
  }
  eng::Sequence s(*this);
  s.dependsOn(bowl)
      .tween(bowl, jumpTo(kBowlHome, kHopPower, kHopSeconds, kFruitBowlHopDelay))
      // The only celebration of the scene without a vibration.
      .call([this] { TaskCompleteCelebration(engine(), false); });
  shelfOut(s);
  nextTool(s, bowl, fruitEntry(Flavours), "HandPointingForFlavour");
  engine().sequences.run(std::move(s));
}

void MixingScene::FlavourBottleWorking() {
  const Ref<GameObject> bottle = fruitEntry(Flavours);
  const Ref<GameObject> cap = bottle ? bottle->child(0) : nullptr;
  if (!cap || !FlavourLayer) return;
  const Ref<GameObject> stream = bottle->child(1);
  const Vec2 home = FlavoursBottlesPositions[static_cast<size_t>(FruitCounter)];
  eng::Sequence s(*this);
  s.dependsOn(bottle, cap, FlavourLayer)
      .launch(cap, liftBy(kCapLift, kCapSeconds))
      .tween(cap, fadeTo(0.0f, kFadeSeconds, kCapFadeDelay))
      .tween(bottle, rotateTo(kFlavourTilt, kTipSeconds, kFlavourTiltDelay))
      .call(startPour(stream))
      .tween(FlavourLayer->gameObject(), scaleTo(kFullLayer, kPourSeconds, kPourDelay))
      .call(stopPour(stream, false))
      .tween(bottle, rotateTo(0.0f, kTipSeconds))
      .launch(cap, liftBy(-kCapLift, kCapSeconds))
      .tween(cap, fadeTo(1.0f, kFadeSeconds, kCapFadeDelay))
      .tween(bottle, jumpTo(home, kHopPower, kHopSeconds, kFlavourHomeDelay))
      .call([this] { TaskCompleteCelebration(engine()); });
  // The shelf stays out from here on.
  shelfOut(s);
  ScraperMove(s);
  engine().sequences.run(std::move(s));
}

void MixingScene::ScraperMove(eng::Sequence& s) {
  s.dependsOn(Scraper).tween(Scraper, moveTo(kScraperAtPlate, kScraperInSeconds)).call([this] {
    Scraper->add<MixingSceneDrag>();
    scraperClip("ScraperAnimation");
  });
}

void MixingScene::ScraperBackMove() {
  if (!Scraper) return;
  // Nothing is left to show: the hand leaves with the scraper.
  hint("HandPointingIdelAnim");
  TaskCompleteCelebration(engine());
  eng::Sequence s(*this);
  s.tween(Scraper,
          [](eng::Tweener& tw, GameObject& scraper) -> eng::Tween& {
            return tw.move(scraper, kScraperAway, kScraperAwaySeconds).ease(eng::Ease::InElastic, kScraperElastic, kScraperElastic);
          })
      .call([this] {
        TaskCompleteCelebration(engine());
        eng::logInfo("Next Scene");
        engine().rating.logEvent("MixingScene");
        engine().rating.showIfConditionsMet();
        Show(NextBtn, true);
      });
  engine().sequences.run(std::move(s));
}

void MixingScene::NextBtnPress() {
  SwitchScene(*this, &SoundManager::LevelsBtnSound, AllButons, "RollMakingScene");
}

}  // namespace game
