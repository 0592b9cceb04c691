#include "minigames/PickGame.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/Celebration.h"
#include "shell/SceneObjects.h"

namespace game {

template <const PickMember& M>
PickGame<M>::PickGame()
    : MiniGameFlow({M.scene, "HintBox", picking::kHintDelay, "MixingScene", M.showBanner}) {}

template <const PickMember& M>
void PickGame<M>::readFields(eng::FieldReader& f) {
  MiniGameFlow::readFields(f);
  f.read("bar", bar);
  f.read("fillingBar", fillingBar);
  if (!M.shapesField.empty()) f.read(M.shapesField, shapes);
  f.read(M.listField, fruits);
}

template <const PickMember& M>
void PickGame<M>::start() {
  beginFlow();
  logBranches();
  gameComplete = false;
  hintPopupBack = true;
  updateStop = true;
  Show(bar, false);
  // An entry the scene file could not resolve would hold the list open for ever.
  std::erase_if(fruits, [](const eng::Ref<eng::GameObject>& r) { return !r; });
  const int needed = picking::catchesToWin(M.step, M.goal);
  if (static_cast<int>(fruits.size()) < needed)
    eng::logWarning("scenes/" + std::string(M.scene) + ".json: " + std::to_string(fruits.size()) + " " +
                    std::string(M.fruitWord) + " in " + std::string(M.listField) + ", fewer than the " +
                    std::to_string(needed) + " catches that win: the game can only be lost");
}

template <const PickMember& M>
void PickGame<M>::logBranches() const {
  for (std::string_view name : M.branches) {
    if (name.empty()) continue;
    if (const eng::GameObject* branch = engine().world.find(name)) eng::logInfo(std::to_string(branch->childCount()));
    else eng::logError("scenes/" + std::string(M.scene) + ".json: no object \"" + std::string(name) + "\"");
  }
}

template <const PickMember& M>
void PickGame<M>::startPlay() {
  hintPopupBack = false;
  Show(bar, true);
}

template <const PickMember& M>
void PickGame<M>::update(float) {
  if (!updateStop) return;
  const eng::UIImage* image = fillingBar.get();
  const float fill = image ? image->fillAmount() : 0.0f;
  if (fill < M.goal && fruits.empty()) fail();
  else if (fill >= M.goal) succeed();
}

template <const PickMember& M>
void PickGame<M>::fail() {
  eng::logInfo("Game Replay");
  updateStop = false;
  gameComplete = true;
  TaskCompleteCelebration(engine(), true);
  showFinalPopup(kLevelFailed, kTryAgain);
}

template <const PickMember& M>
void PickGame<M>::succeed() {
  TaskCompleteCelebration(engine(), true);
  if (!M.lineBeforeRating) rate();
  gameComplete = true;
  eng::logInfo("Next Scene");
  if (M.lineBeforeRating) rate();
  showFinalPopup(kLevelComplete, kWellDone);
  Show(bar, false);
  updateStop = false;
}

template <const PickMember& M>
void PickGame<M>::forget(const eng::GameObject& fruit) {
  std::erase_if(fruits, [&fruit](const eng::Ref<eng::GameObject>& r) { return r.id() == fruit.id(); });
}

template <const PickMember& M>
void PickGame<M>::addStep() {
  if (eng::UIImage* image = fillingBar.get()) image->setFillAmount(image->fillAmount() + M.step);
}

template <const PickMember& M>
const eng::SpriteAsset* PickGame<M>::squashedPicture(std::string_view tag) const {
  const int i = picking::tagIndex(M, tag);
  return i >= 0 && i < static_cast<int>(shapes.size()) ? shapes[i] : nullptr;
}

template <const PickMember& M>
eng::Ref<PickGame<M>> PickGame<M>::find(eng::Engine& engine) {
  eng::Ref<PickGame> found = engine.world.findComponent<PickGame>();
  if (!found) eng::logWarning(std::string(M.scene) + ": no " + std::string(M.controller) + " in the scene");
  return found;
}

template class PickGame<kGrapesMember>;
template class PickGame<kStrawberryMember>;

RT_REGISTER_COMPONENT(GraphsMiniGame)
RT_REGISTER_COMPONENT(StrawbarryMiniGame)

}  // namespace game
