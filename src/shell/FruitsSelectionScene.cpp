#include "shell/FruitsSelectionScene.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/Tweener.h"
#include "platform/render/Graphic.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Globals.h"
#include "shell/Adverts.h"
#include "shell/LoadingScene.h"
#include "shell/SceneSwitch.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(FruitsSelectionScene)

int FruitsSelectionScene::SelectFlavourNumber = 0;
const char* const FruitsSelectionScene::kNextScene[6] = {"StrawbarryMiniGame", "MixingScene",    "PineAppleMiniGame",
                                                         "FruitMiniGame",      "GrapesMiniGame", "AppleMiniGame"};

namespace {
// The chosen tile hops once where it stands; the others darken to this share of their colour.
constexpr float kHopPower = 0.6f;
constexpr float kHopSeconds = 0.35f;
constexpr float kDimSeconds = 0.25f;
constexpr float kDimmed = 0.45f;

const bool registered =
    eng::Globals::addInt("SelectFlavourNumber", []() -> int& { return FruitsSelectionScene::SelectFlavourNumber; });
}  // namespace

FruitsSelectionScene::FruitsSelectionScene() { handler("FruitsBtnPress", [this](int n) { FruitsBtnPress(n); }); }

void FruitsSelectionScene::readFields(eng::FieldReader& f) { f.read("AllButons", AllButons); }

void FruitsSelectionScene::start() { Adverts::ShowBanner(engine()); }

void FruitsSelectionScene::FruitsBtnPress(int Num) {
  SoundManager::Play(&SoundManager::LevelsBtnSound);
  SelectFlavourNumber = Num;
  answer(Num);
  eng::logInfo(std::to_string(Num));
  // A number outside the table keeps the previous target.
  const std::string target = Num >= 0 && Num <= 5 ? kNextScene[Num] : LoadingScene::SceneName;
  // The sound is playing and the buttons are locked: the switch adds neither.
  SwitchScene(*this, nullptr, {}, target);
}

void FruitsSelectionScene::answer(int Num) {
  // The lock shades every button a little; the chosen tile keeps its own colour.
  eng::Graphic* chosen = nullptr;
  for (const auto& ref : AllButons)
    if (ref && ref->handlerName() == "FruitsBtnPress" && ref->argument() == Num) chosen = ref->gameObject().get<eng::Graphic>();
  const eng::Color bright = chosen ? chosen->color() : eng::Color{};
  ButtonLock(AllButons);
  if (chosen) chosen->setColor(bright);
  eng::Sequence s(*this);
  for (const auto& ref : AllButons) {
    eng::Button* button = ref.get();
    if (!button || button->handlerName() != "FruitsBtnPress") continue;
    eng::GameObject& tile = button->gameObject();
    // The attention wobble would fight the hop; the tile comes to rest first.
    if (auto* anim = tile.get<eng::Animation>()) anim->stop();
    tile.setLocalRotation(0.0f);
    tile.setLocalScale({1.0f, 1.0f});
    if (button->argument() == Num) {
      const eng::Vec2 home = tile.localPosition();
      s.launch(tile, [home](eng::Tweener& tw, eng::GameObject& o) -> eng::Tween& {
        return tw.localJump(o, home, kHopPower, 1, kHopSeconds);
      });
      continue;
    }
    dim(s, tile);
    for (eng::GameObject* part : tile.children()) dim(s, *part);
  }
  engine().sequences.run(std::move(s));
}

void FruitsSelectionScene::dim(eng::Sequence& s, eng::GameObject& o) {
  if (!o.get<eng::Graphic>()) return;
  s.launch(o, [](eng::Tweener& tw, eng::GameObject& g) -> eng::Tween& {
    const eng::Color c = g.get<eng::Graphic>()->color();
    return tw.color(g, {c.r * kDimmed, c.g * kDimmed, c.b * kDimmed, c.a}, kDimSeconds);
  });
}

}  // namespace game
