#include "minigames/MiniGameFlow.h"

#include <string>

#include "platform/Engine.h"
#include "platform/render/Graphic.h"
#include "platform/scene/FieldReader.h"
#include "shell/Adverts.h"
#include "shell/BackKey.h"
#include "shell/Celebration.h"
#include "shell/SceneObjects.h"
#include "shell/SceneSwitch.h"
#include "shell/SoundManager.h"

namespace game {

MiniGameFlow::MiniGameFlow(MiniGameRules rules) : rules_(rules) {
  // The names are the keys the buttons' handlers are looked up by, so they must not drift from
  // those the scenes use.
  handler("OkBtn", [this] { OkBtn(); });
  handler("NextBtnPress", [this] { NextBtnPress(); });
  handler("ReplayBtnPress", [this] { ReplayBtnPress(); });
}

void MiniGameFlow::readFields(eng::FieldReader& f) {
  f.read(rules_.hintField, HintBox);
  f.read("FinalPopup", FinalPopup);
  f.read("popupImage", popupImage);
  f.read("popupTitle", popupTitle);
  f.read("AllButons", AllButons);
}

void MiniGameFlow::beginFlow() {
  if (rules_.banner) Adverts::ShowBanner(engine());
  else Adverts::HideBanner(engine());
  Show(FinalPopup, false);
  // One rule in every mini-game: the confetti flies over the end popup's dark layer (its first
  // child) and under its panel, title and buttons.
  if (const eng::Graphic* dim = FinalPopup && FinalPopup->childCount() ? FinalPopup->child(0)->get<eng::Graphic>() : nullptr)
    SetCelebrationOrder(engine(), dim->sortingOrder() + 1);
  Show(HintBox, false);
  engine().scheduler.after(gameObject(), rules_.hintDelay, [this] { showHint(); }).dependsOn(*this);
  // The hint box has only its OK, and the game waits under it: the back key puts it away as OK does.
  BackKey::AddScenePopup(*this, [this] {
    if (!HintBox || !HintBox->activeSelf()) return false;
    OkBtn();
    return true;
  });
}

void MiniGameFlow::showHint() {
  Show(HintBox, true);
}

void MiniGameFlow::OkBtn() {
  SoundManager::Play(&SoundManager::NormalBtnSound);
  Show(HintBox, false);
  startPlay();
}

void MiniGameFlow::rate() {
  engine().rating.logEvent(std::string(rules_.scene));
  engine().rating.showIfConditionsMet();
}

void MiniGameFlow::showFinalPopup(std::string_view picture, std::string_view title) {
  Show(FinalPopup, true);
  // A missing picture leaves the slot empty rather than showing the wrong outcome.
  if (!picture.empty())
    if (eng::UIImage* image = popupImage.get()) image->setSprite(engine().sprites.get(std::string(picture)));
  if (!title.empty())
    if (eng::Label* label = popupTitle.get()) label->setKey(std::string(title));
}

void MiniGameFlow::NextBtnPress() {
  SwitchScene(*this, &SoundManager::LevelsBtnSound, AllButons, std::string(rules_.nextScene));
}

void MiniGameFlow::ReplayBtnPress() { ReloadScene(*this, AllButons); }

}  // namespace game
