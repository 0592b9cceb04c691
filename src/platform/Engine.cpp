#include "platform/Engine.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace eng {

Engine::Engine(const EngineConfig& config) : random(config.seed), store(config.settingsFile) {
  photos.open(config.photosFolder);
  if (config.audio) audio.openDevice();
  // On the virtual clock a run must be the same whatever the machine's load.
  audio.setWaitOnPlay(config.headless);
}

Engine::~Engine() {
  // Components reach back into subsystems while they are destroyed.
  world.clearAll();
}

void Engine::tick(float realSeconds) {
  world.setFrame(world.frame() + 1);
  input.beginFrame();
  const int steps = time.beginFrame(realSeconds);
  // Lines the worker threads logged since the last frame, stamped with this one.
  deliverQueuedLogs();
  audio.update();
  world.startPending();
  for (int i = 0; i < steps; ++i) {
    world.fixedUpdate(Time::kFixedStep);
    physics.step(world, Time::kFixedStep);
  }
  router_.route(*this);
  world.update(time.deltaTime);
  scheduler.update(time.deltaTime, time.unscaledDeltaTime);
  tweens.update(time.deltaTime, time.unscaledDeltaTime);
  sequences.update();
  world.lateUpdate(time.deltaTime);
}

void Engine::endFrame() {
  world.endOfFrame();
  // Whatever looks at a new scene before its first frame (a screenshot) sees it as that frame will draw it.
  if (scenes.applyPending()) world.startLoaded();
}

void Engine::setLayout(const ScreenLayout& layout) {
  layout_ = layout;
  // A press in the margins beside the game's frame reaches nothing.
  input.setPlayArea(layout_.frame());
}

Camera* Engine::mainCamera() const {
  Camera* found = nullptr;
  world.forEach([&](GameObject& o) {
    if (found || !o.activeInHierarchy()) return;
    if (auto* c = o.get<Camera>(); c && c->enabled()) found = c;
  });
  return found;
}

}  // namespace eng
