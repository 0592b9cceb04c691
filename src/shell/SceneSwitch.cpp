#include "shell/SceneSwitch.h"

#include "platform/Engine.h"
#include "shell/LoadingScene.h"
#include "shell/SettingPopup.h"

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

void SwitchScene(eng::Component& controller, eng::AudioClip SoundManager::*sound,
                 const std::vector<eng::Ref<eng::Button>>& buttons, const std::string& target, float wait) {
  if (sound) SoundManager::Play(sound);
  eng::Engine& engine = controller.engine();
  LockForLeaving(engine, buttons);
  LoadingScene::SceneName = target;
  // The loading screen's own pictures are made during the button's wait.
  engine.scenes.prefetch("LoadingScene");
  engine.scheduler.after(controller.gameObject(), wait, [&engine] { engine.scenes.load("LoadingScene"); });
}

void ReloadScene(eng::Component& controller, const std::vector<eng::Ref<eng::Button>>& buttons) {
  SoundManager::Play(&SoundManager::LevelsBtnSound);
  eng::Engine& engine = controller.engine();
  LockForLeaving(engine, buttons);
  engine.scheduler.after(controller.gameObject(), kLeaveWait,
                         [&engine] { engine.scenes.load(engine.scenes.activeScene()); });
}

}  // namespace game
