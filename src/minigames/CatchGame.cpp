#include "minigames/CatchGame.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/Adverts.h"
#include "shell/Celebration.h"
#include "shell/SceneSwitch.h"
#include "shell/SoundManager.h"

namespace game {

template <const CatchMember& M>
CatchGame<M>::CatchGame() {
  handler("OkBtn", [this] { OkBtn(); });
  handler("NextBtnPress", [this] { NextBtnPress(); });
  handler("ReplayBtnPress", [this] { ReplayBtnPress(); });
}

template <const CatchMember& M>
void CatchGame<M>::readFields(eng::FieldReader& f) {
  f.read("bar", bar);
  f.read("FillingBar", FillingBar);
  f.read("HintBox", HintBox);
  f.read("FinalPopup", FinalPopup);
  f.read("AllButons", AllButons);
}

template <const CatchMember& M>
void CatchGame<M>::start() {
  Adverts::HideBanner(engine());
  if (FinalPopup) FinalPopup->setActive(false);
  gameComplete = false;
  hintPopupBack = true;
  updateStop = true;
  if (HintBox) HintBox->setActive(false);
  if (bar) bar->setActive(false);
  engine().scheduler.after(gameObject(), catching::kHintDelay, [this] {
    if (HintBox) HintBox->setActive(true);
  });
}

template <const CatchMember& M>
void CatchGame<M>::OkBtn() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->NormalBtnSound);
  if (HintBox) HintBox->setActive(false);
  hintPopupBack = false;
  if (bar) bar->setActive(true);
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
  engine().rating.logEvent(std::string(M.scene));
  engine().rating.showIfConditionsMet();
  eng::logInfo("Next Scene");
  if (FinalPopup) FinalPopup->setActive(true);
  if (bar) bar->setActive(false);
  updateStop = false;
}

template <const CatchMember& M>
void CatchGame<M>::NextBtnPress() {
  SoundManager* sm = SoundManager::instance.get();
  SwitchScene(*this, sm ? sm->LevelsBtnSound : eng::AudioClip{}, AllButons, "MixingScene", 0.62f);
}

template <const CatchMember& M>
void CatchGame<M>::ReplayBtnPress() {
  ReloadScene(*this, AllButons);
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
CatchGame<M>* CatchGame<M>::find(eng::Engine& engine) {
  CatchGame* found = nullptr;
  engine.world.forEach([&found](eng::GameObject& o) {
    if (!found) found = o.get<CatchGame>();
  });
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
