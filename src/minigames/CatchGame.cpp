#include "minigames/CatchGame.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/Celebration.h"
#include "shell/SceneObjects.h"

namespace game {

template <const CatchMember& M>
CatchGame<M>::CatchGame() : MiniGameFlow({M.scene, "HintBox", catching::kHintDelay, "MixingScene"}) {}

template <const CatchMember& M>
void CatchGame<M>::readFields(eng::FieldReader& f) {
  MiniGameFlow::readFields(f);
  f.read("bar", bar);
  f.read("FillingBar", FillingBar);
}

template <const CatchMember& M>
void CatchGame<M>::start() {
  beginFlow();
  gameComplete = false;
  hintPopupBack = true;
  updateStop = true;
  Show(bar, false);
}

template <const CatchMember& M>
void CatchGame<M>::startPlay() {
  hintPopupBack = false;
  Show(bar, true);
}

template <const CatchMember& M>
void CatchGame<M>::update(float) {
  const eng::UIImage* image = fillImage();
  if (!image || image->fillAmount() < 1.0f || !updateStop) return;
  gameComplete = true;
  for (const auto& fruit : allFruits)
    if (eng::GameObject* o = fruit.get()) engine().world.destroy(*o);
  allFruits.clear();
  TaskCompleteCelebration(engine(), true);
  rate();
  eng::logInfo("Next Scene");
  showFinalPopup();
  Show(bar, false);
  updateStop = false;
}

template <const CatchMember& M>
eng::UIImage* CatchGame<M>::fillImage() const {
  return FillingBar ? FillingBar->template get<eng::UIImage>() : nullptr;
}

template <const CatchMember& M>
void CatchGame<M>::forget(const eng::GameObject& fruit) {
  std::erase_if(allFruits, [&fruit](const eng::Ref<eng::GameObject>& r) { return r.id() == fruit.id(); });
}

template <const CatchMember& M>
eng::Ref<CatchGame<M>> CatchGame<M>::find(eng::Engine& engine) {
  eng::Ref<CatchGame> found = engine.world.findComponent<CatchGame>();
  if (!found) eng::logWarning(std::string(M.scene) + ": no " + std::string(M.controller) + " in the scene");
  return found;
}

template class CatchGame<kAppleMember>;
template class CatchGame<kFruitMember>;
template class CatchGame<kPineMember>;

RT_REGISTER_COMPONENT(AppleMiniGame)
RT_REGISTER_COMPONENT(FruitMiniGame)
RT_REGISTER_COMPONENT(PineMiniGame)

}  // namespace game
