#include "shell/SceneSwitch.h"

#include "platform/Engine.h"
#include "shell/LoadingScene.h"
#include "shell/SettingPopup.h"
#include "shell/SoundManager.h"

namespace game {

void ButtonLock(const std::vector<eng::Ref<eng::Button>>& buttons) {
  for (const auto& b : buttons)
    if (eng::Button* button = b.get()) button->setInteractable(false);
}

namespace {

/// The button lock and the settings gear (and back key) with it: a popup opened
/// during the wait would be left open when the scene goes.
void LockForLeaving(eng::Engine& engine, const std::vector<eng::Ref<eng::Button>>& buttons) {
  ButtonLock(buttons);
  engine.world.forEach([](eng::GameObject& o) {
    if (auto* popup = o.get<SettingPopup>()) popup->lockForLeaving();
  });
}

}  // namespace

void SwitchScene(eng::Component& controller, const eng::AudioClip& sound,
                 const std::vector<eng::Ref<eng::Button>>& buttons, const std::string& target, float wait) {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sound);
  eng::Engine& engine = controller.engine();
  LockForLeaving(engine, buttons);
  LoadingScene::SceneName = target;
  // The loading screen's own pictures are made during the button's wait.
  engine.scenes.prefetch("LoadingScene");
  engine.scheduler.after(controller.gameObject(), wait, [&engine] { engine.scenes.load("LoadingScene"); });
}

void ReloadScene(eng::Component& controller, const std::vector<eng::Ref<eng::Button>>& buttons) {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->LevelsBtnSound);
  eng::Engine& engine = controller.engine();
  LockForLeaving(engine, buttons);
  engine.scheduler.after(controller.gameObject(), 0.62f,
                         [&engine] { engine.scenes.load(engine.scenes.activeScene()); });
}

}  // namespace game
