#include "shell/SceneSwitch.h"

#include "platform/Engine.h"
#include "shell/LoadingScene.h"
#include "shell/SoundManager.h"

namespace game {

void ButtonLock(const std::vector<eng::Ref<eng::Button>>& buttons) {
  for (const auto& b : buttons)
    if (eng::Button* button = b.get()) button->setInteractable(false);
}

void SwitchScene(eng::Component& controller, const eng::AudioClip& sound,
                 const std::vector<eng::Ref<eng::Button>>& buttons, const std::string& target, float wait) {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(sound);
  ButtonLock(buttons);
  LoadingScene::SceneName = target;
  eng::Engine& engine = controller.engine();
  engine.scheduler.after(controller.gameObject(), wait, [&engine] { engine.scenes.load("LoadingScene"); });
}

void ReloadScene(eng::Component& controller, const std::vector<eng::Ref<eng::Button>>& buttons) {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(SoundManager::instance->LevelsBtnSound);
  ButtonLock(buttons);
  eng::Engine& engine = controller.engine();
  engine.scheduler.after(controller.gameObject(), 0.62f,
                         [&engine] { engine.scenes.load(engine.scenes.activeScene()); });
}

}  // namespace game
