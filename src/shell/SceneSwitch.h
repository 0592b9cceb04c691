#pragma once
// The only two ways the game changes scene: the scene switch through the
// loading screen, and the scene reload.
#include <string>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "shell/SoundManager.h"

namespace eng {
class Component;
}

namespace game {

/// Seconds from a leaving button's press to the next scene: long enough to hear its sound.
inline constexpr float kLeaveWait = 0.62f;

/// Makes every button of the list non-interactive, in list order.
void ButtonLock(const std::vector<eng::Ref<eng::Button>>& buttons);

/// The SoundManager's `sound` (none for null), button lock, LoadingScene.SceneName = target, then
/// after `wait` seconds of game time (the controller's "nextLevel") the loading scene.
void SwitchScene(eng::Component& controller, eng::AudioClip SoundManager::*sound,
                 const std::vector<eng::Ref<eng::Button>>& buttons, const std::string& target,
                 float wait = kLeaveWait);

/// LevelsBtnSound, button lock, then after kLeaveWait ("ReplayLevel") the active scene again.
void ReloadScene(eng::Component& controller, const std::vector<eng::Ref<eng::Button>>& buttons);

}  // namespace game
