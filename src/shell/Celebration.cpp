#include "shell/Celebration.h"

#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "shell/SettingsKeys.h"
#include "shell/SoundManager.h"

namespace game {

void VibrationPulse(eng::Engine& engine) {
  if (engine.store.getInt(keys::Vibration) == 1) engine.device.vibrate();
}

void TaskCompleteCelebration(eng::Engine& engine, bool vibrate) {
  if (vibrate) VibrationPulse(engine);
  // The two draws are independent: the effect's, then the sound's.
  const int n = engine.random.range(1, 16);
  const std::string name = "TaskP" + std::to_string(n);
  if (eng::GameObject* o = engine.world.find(name)) {
    if (auto* ps = o->get<eng::ParticleSystem>()) ps->play();
  } else {
    eng::logWarning("Celebration effect \"" + name + "\" is missing from the scene");
  }
  SoundManager* sm = SoundManager::instance.get();
  if (sm && !sm->TaskFrontSound.empty()) {
    const int i = engine.random.range(0, static_cast<int>(sm->TaskFrontSound.size()));
    sm->PlayEffect(sm->TaskFrontSound[static_cast<size_t>(i)]);
  }
}

}  // namespace game
