#include "scenes/RollMakingScene.h"

#include <string>

#include "canvas/Masking.h"
#include "canvas/MaskingHandler.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Sequence.h"
#include "platform/render/MeshQuad.h"
#include "platform/render/PixelTexture.h"
#include "platform/render/PixelTextureLoader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "scenes/RollMakingSceneDrag.h"
#include "shell/Celebration.h"
#include "shell/FruitsSelectionScene.h"
#include "shell/SceneObjects.h"
#include "shell/SceneSwitch.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(RollMakingScene)

namespace {
constexpr eng::Color kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kPasses = 5;

// The sprite at `path`, or `fallback` (with the cache's one error naming the file) when it is missing.
const eng::SpriteAsset* spriteOr(eng::Engine& engine, const std::string& path, const eng::SpriteAsset* fallback) {
  const eng::SpriteAsset* s = engine.sprites.get(path);
  return s && s->valid ? s : fallback;
}
}  // namespace

RollMakingScene::RollMakingScene() {
  handler("SyrupBtn", [this](int syrupNum) { SyrupBtn(syrupNum); });
  handler("doneBtn", [this] { doneBtn(); });
  handler("NextBtnPress", [this] { NextBtnPress(); });
}

void RollMakingScene::readFields(eng::FieldReader& f) {
  f.read("MainCreamLayer", MainCreamLayer);
  f.read("ScraperCreamLayers", ScraperCreamLayers);
  f.read("FinalRollLayers", FinalRollLayers);
  f.read("RollSyrupLayers", RollSyrupLayers);
  f.read("FruitBowl", FruitBowl);
  f.read("SyrupBottles", SyrupBottles);
  f.read("Syrup", Syrup);
  f.read("maskingSyrup", maskingSyrup);
  f.read("SyrupPanal", SyrupPanal);
  f.read("doneBtton", doneBtton);
  f.read("DottedLines", DottedLines);
  f.read("HandPointingObj", HandPointingObj);
  f.read("ScraperDragable", ScraperDragable);
  f.read("Scrapers", Scrapers);
  f.read("finalRolls", finalRolls);
  f.read("NextBtn", NextBtn);
  f.read("AllButons", AllButons);
  f.read("IdleHand", IdleHand);
  if (Scrapers.size() < kPasses || finalRolls.size() < kPasses)
    f.error("Scrapers and finalRolls need " + std::to_string(kPasses) + " entries each");
}

void RollMakingScene::hint(const char* clip) { PlayClip(HandPointingObj.get(), clip); }

void RollMakingScene::start() {
  Show(NextBtn, false);
  maskingComplete = false;
  ScraperCounter = 0;
  Show(doneBtton, false);
  SelectedFlavorNumber = FruitsSelectionScene::SelectFlavourNumber;
  loadFruitSprites();
  canvasTouch(false);
}

void RollMakingScene::loadFruitSprites() {
  eng::Engine& e = engine();
  const std::string n = std::to_string(SelectedFlavorNumber);
  if (eng::SpriteRenderer* sheet = MainCreamLayer.get())
    sheet->setSprite(spriteOr(e, "RollMaking/RollFullLayer/FinalMixingLayer" + n, sheet->sprite()));
  if (eng::SpriteRenderer* bowl = FruitBowl.get())
    bowl->setSprite(spriteOr(e, "RollMaking/Counter/FruitBowl" + n, bowl->sprite()));
  // One look-up per path, so a missing picture is one error, not one per entry.
  const eng::SpriteAsset* blade = e.sprites.get("RollMaking/Rolls/ScraperLayer" + n);
  for (const auto& layer : ScraperCreamLayers)
    if (eng::SpriteRenderer* sr = layer.get(); sr && blade && blade->valid) sr->setSprite(blade);
  const eng::SpriteAsset* roll = e.sprites.get("RollMaking/Rolls/FinalRoll" + n);
  for (const auto& layer : FinalRollLayers)
    if (eng::SpriteRenderer* sr = layer.get(); sr && roll && roll->valid) sr->setSprite(roll);
}

void RollMakingScene::canvasTouch(bool on) {
  eng::GameObject* canvas = maskingSyrup.get();
  Masking* masking = canvas ? canvas->get<Masking>() : nullptr;
  if (!masking) {
    eng::logError("RollMakingScene: maskingSyrup has no Masking canvas");
    return;
  }
  masking->stopTouch = !on;
  if (auto* quad = canvas->get<eng::MeshQuad>()) quad->setColliderEnabled(on);
}

std::shared_ptr<eng::PixelTexture> RollMakingScene::syrupTexture(int syrupNum) {
  if (syrupTextures_.size() < SyrupBottles.size()) syrupTextures_.resize(SyrupBottles.size());
  auto& tex = syrupTextures_[static_cast<size_t>(syrupNum)];
  if (tex) return tex;
  const std::string path = "sprites/RollMaking/Syrup/" + std::to_string(syrupNum) + ".svg";
  tex = eng::loadPixelTexture(path);
  if (!tex) {
    eng::logError("RollMakingScene: cannot read the syrup picture '" + path + "'; painting a plain syrup");
    // The size of the sheet, in one warm syrup colour, so the canvas still has something to uncover.
    constexpr int kW = 520, kH = 440;
    std::vector<std::uint8_t> plain(static_cast<size_t>(kW) * kH * 4);
    for (size_t i = 0; i < plain.size(); i += 4) {
      plain[i] = 0x9C;
      plain[i + 1] = 0x5B;
      plain[i + 2] = 0x34;
      plain[i + 3] = 0xFF;
    }
    tex = std::make_shared<eng::PixelTexture>(kW, kH);
    tex->loadRawData(plain.data(), plain.size());
  }
  return tex;
}

void RollMakingScene::SyrupBtn(int syrupNum) {
  if (syrupNum < 0 || syrupNum >= static_cast<int>(SyrupBottles.size())) {
    eng::logError("RollMakingScene: syrup " + std::to_string(syrupNum) + " has no bottle (there are " +
                  std::to_string(SyrupBottles.size()) + ")");
    return;
  }
  SoundManager::Play(&SoundManager::NormalBtnSound);
  for (const auto& bottle : SyrupBottles) {
    eng::GameObject* b = bottle.get();
    if (!b) continue;
    if (auto* button = b->get<eng::Button>()) button->setInteractable(true);
    PlayClip(b, "SyrupBottleAnim");
  }
  eng::GameObject* chosen = SyrupBottles[static_cast<size_t>(syrupNum)].get();
  if (chosen) {
    if (auto* button = chosen->get<eng::Button>()) button->setInteractable(false);
    PlayClip(chosen, "SyrupIdelAnim");
  }
  eng::GameObject* canvas = maskingSyrup.get();
  if (auto* handler = canvas ? canvas->get<MaskingHandler>() : nullptr) handler->value = 100.0f;
  Show(doneBtton, false);
  canvasTouch(true);
  const std::string path = "RollMaking/Syrup/" + std::to_string(syrupNum);
  // The picture's one error comes from reading its pixels below. Without it the sheet shows no
  // other syrup's picture: Done keeps the plain one painted on the canvas.
  const eng::SpriteAsset* picture = engine().sprites.find(path);
  plainSyrup_ = !picture || !picture->valid;
  if (eng::SpriteRenderer* syrup = Syrup.get()) syrup->setSprite(plainSyrup_ ? nullptr : picture);
  const eng::SpriteAsset* swirl = engine().sprites.get("RollMaking/Rolls/RollSyrup" + std::to_string(syrupNum));
  for (const auto& layer : RollSyrupLayers)
    if (eng::SpriteRenderer* sr = layer.get(); sr && swirl && swirl->valid) sr->setSprite(swirl);
  if (auto* quad = canvas ? canvas->get<eng::MeshQuad>() : nullptr) quad->material().setTexture("_MainTex", syrupTexture(syrupNum));
  if (auto* masking = canvas ? canvas->get<Masking>() : nullptr) masking->InitializeEverything();
  hint("SyrupHandPointingAnim");
  if (IdleHand) IdleHand->point({});  // the rubbing hand shows what to do
  maskingComplete = true;
}

void RollMakingScene::followRubbing() {
  const eng::GameObject* canvas = maskingSyrup.get();
  const Masking* masking = canvas && canvas->activeInHierarchy() ? canvas->get<Masking>() : nullptr;
  const bool painting = masking && masking->painting();
  if (painting == rubbing_) return;
  rubbing_ = painting;
  SoundManager* sm = SoundManager::instance.get();
  if (!sm) return;
  if (painting) sm->PlayLoop(sm->SyrupRubSound);
  else sm->StopLoop();
}

void RollMakingScene::update(float) {
  followRubbing();
  eng::GameObject* canvas = maskingSyrup.get();
  const auto* handler = canvas ? canvas->get<MaskingHandler>() : nullptr;
  if (!handler || !maskingComplete || !(handler->value < 80.0f)) return;
  eng::logInfo("Next");
  Show(doneBtton, true);
  if (IdleHand) IdleHand->point({doneBtton});
  maskingComplete = false;
}

void RollMakingScene::doneBtn() {
  TaskCompleteCelebration(engine(), false);
  if (IdleHand) IdleHand->point({});
  for (const auto& o : {doneBtton, SyrupPanal})
    Show(o, false);
  if (eng::SpriteRenderer* syrup = Syrup.get()) syrup->setColor(kOpaque);
  eng::GameObject* canvas = maskingSyrup.get();
  if (auto* masking = plainSyrup_ && canvas ? canvas->get<Masking>() : nullptr) {
    // The whole sheet in the plain syrup, as the picture would have covered it.
    canvasTouch(false);
    masking->ClearImageWithImage();
  } else if (canvas) {
    canvas->setActive(false);
  }
  PlayClip(DottedLines.get(), "DottedLineAnim");
  if (!ScraperDragable) return;
  // The scraper becomes draggable only once it has slid in.
  eng::Sequence s(*this);
  s.dependsOn(ScraperDragable)
      .tween(ScraperDragable,
             [](eng::Tweener& tw, eng::GameObject& scraper) -> eng::Tween& {
               return tw.move(scraper, kScraperHome, 1.0f).delay(1.5f).ease(eng::Ease::OutElastic, 0.5f, 0.5f);
             })
      .call([this] {
        ScraperDragable->add<RollMakingSceneDrag>();
        hint("SyrupScrapperHandPointingAnim");
      });
  engine().sequences.run(std::move(s));
}

void RollMakingScene::ScraperAnimationPlay() {
  if (ScraperCounter < 0 || ScraperCounter >= static_cast<int>(Scrapers.size())) return;
  const std::string clip = "Scraper" + std::to_string(ScraperCounter) + "Animation";
  PlayClip(Scrapers[static_cast<size_t>(ScraperCounter)].get(), clip.c_str());
  SoundManager::Play(&SoundManager::ScrapperRollStartSound);
}

void RollMakingScene::AgainScraperDrag() {
  ScraperCounter = ScraperCounter + 1;
  if (ScraperCounter > kPasses - 1) {
    TaskCompleteCelebration(engine());
    eng::logInfo("NextBtn");
    engine().rating.logEvent("RollMakingScene");
    engine().rating.showIfConditionsMet();
    Show(NextBtn, true);
    return;
  }
  eng::GameObject* scraper = ScraperDragable.get();
  if (!scraper) return;
  if (auto* sr = scraper->get<eng::SpriteRenderer>()) sr->setColor(kOpaque);
  scraper->add<RollMakingSceneDrag>();
  hint("SyrupScrapperHandPointingAnim");
}

void RollMakingScene::showRoll(int k) {
  if (k < 0) return;
  const auto i = static_cast<size_t>(k);
  if (i < finalRolls.size())
    if (eng::GameObject* roll = finalRolls[i].get())
      if (auto* sr = roll->get<eng::SpriteRenderer>()) sr->setColor(kOpaque);
  if (i < RollSyrupLayers.size())
    if (eng::SpriteRenderer* swirl = RollSyrupLayers[i].get()) swirl->setColor(kOpaque);
}

void RollMakingScene::NextBtnPress() {
  SwitchScene(*this, &SoundManager::LevelsBtnSound, AllButons, "CardsMatchMiniGame");
}

}  // namespace game
