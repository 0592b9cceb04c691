#include "shell/Celebration.h"

#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "shell/SettingsKeys.h"
#include "shell/SoundManager.h"

namespace game {

namespace {
constexpr int kEffects = 15;  // "TaskP1".."TaskP15"
std::string effectName(int n) { return "TaskP" + std::to_string(n); }
}  // namespace

void VibrationPulse(eng::Engine& engine) {
  if (engine.store.getInt(keys::Vibration) == 1) engine.device.vibrate();
}

void TaskCompleteCelebration(eng::Engine& engine, bool vibrate) {
  if (vibrate) VibrationPulse(engine);
  // The two draws are independent: the effect's, then the sound's.
  const std::string name = effectName(engine.random.range(1, kEffects + 1));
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

void SetCelebrationOrder(eng::Engine& engine, int order) {
  for (int n = 1; n <= kEffects; ++n)
    if (eng::GameObject* o = engine.world.find(effectName(n)))
      if (auto* ps = o->get<eng::ParticleSystem>()) ps->setSortingOrder(order);
}

}  // namespace game
