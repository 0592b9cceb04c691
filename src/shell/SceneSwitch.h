#pragma once
// The only two ways the game changes scene: the scene switch through the
// loading screen, and the scene reload.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace eng {
class Component;
}

namespace game {

/// Makes every button of the list non-interactive, in list order.
void ButtonLock(const std::vector<eng::Ref<eng::Button>>& buttons);

/// Button sound, button lock, LoadingScene.SceneName = target, then after
/// `wait` seconds of game time (the controller's "nextLevel") the loading scene.
void SwitchScene(eng::Component& controller, const eng::AudioClip& sound,
                 const std::vector<eng::Ref<eng::Button>>& buttons, const std::string& target, float wait);

/// LevelsBtnSound, button lock, then after 0.62 s ("ReplayLevel") the active scene again.
void ReloadScene(eng::Component& controller, const std::vector<eng::Ref<eng::Button>>& buttons);

}  // namespace game
