#include "shell/FruitsSelectionScene.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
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
const bool registered =
    eng::Globals::addInt("SelectFlavourNumber", []() -> int& { return FruitsSelectionScene::SelectFlavourNumber; });
}  // namespace

FruitsSelectionScene::FruitsSelectionScene() { handler("FruitsBtnPress", [this](int n) { FruitsBtnPress(n); }); }

void FruitsSelectionScene::readFields(eng::FieldReader& f) { f.read("AllButons", AllButons); }

void FruitsSelectionScene::start() { Adverts::ShowBanner(engine()); }

void FruitsSelectionScene::FruitsBtnPress(int Num) {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->LevelsBtnSound);
  SelectFlavourNumber = Num;
  ButtonLock(AllButons);
  eng::logInfo(std::to_string(Num));
  // A number outside the table keeps the previous target.
  const std::string target = Num >= 0 && Num <= 5 ? kNextScene[Num] : LoadingScene::SceneName;
  // The sound is playing and the buttons are locked: the switch adds neither.
  SwitchScene(*this, eng::AudioClip{}, {}, target, 0.62f);
}

}  // namespace game
