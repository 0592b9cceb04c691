#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/res/Assets.h"

namespace eng {

bool SceneManager::exists(const std::string& name) const { return Assets::exists("scenes/" + name + ".json"); }

void SceneManager::load(const std::string& name) {
  if (!exists(name)) {
    logError("Scene \"" + name + "\" couldn't be loaded: no scene file " + Assets::root() + "scenes/" + name + ".json");
    return;
  }
  pending_ = name;
}

bool SceneManager::applyPending() {
  if (pending_.empty()) return false;
  const std::string name = std::move(pending_);
  pending_.clear();
  return loadNow(name);
}

bool SceneManager::loadNow(const std::string& name) {
  if (!exists(name)) {
    logError("Scene \"" + name + "\" couldn't be loaded: no scene file " + Assets::root() + "scenes/" + name + ".json");
    return false;
  }
  engine_.sprites.sceneSwitched(name);
  prefetch(name);
  if (!loader_.loadScene(name, [this, &name] {
        engine_.world.clearScene();
        // A stopped clock must not follow the player into the next scene.
        engine_.time.timeScale = 1.0f;
        active_ = name;
        ++loads_;
      }))
    return false;
  // No wait here: the first frame of the scene shows once its pictures are ready (after a loading
  // screen they were prepared during it), the last frame staying on screen until then.
  if (listener_) listener_(name);
  return true;
}

GameObject* SceneManager::instantiate(const std::string& prefab, GameObject* parent, Vec2 position) {
  return loader_.instantiate(prefab, parent, position);
}

void SceneManager::prefetchAll(const SceneLoader::Pictures& pictures) {
  // Never below scale 1: a picture that starts small and grows (a layer, a pop)
  // must not be drawn from a tiny raster when it arrives.
  for (const auto& [path, scale] : pictures.sprites)
    engine_.sprites.prefetch(engine_.sprites.find(path), ppu_ * std::max(scale, 1.0f));
  for (const std::string& effect : pictures.effects) ParticleSystem::prefetch(engine_, effect);
}

void SceneManager::prefetchTemplate(const std::string& prefab) { prefetchAll(loader_.picturesOfTemplate(prefab)); }

void SceneManager::prefetch(const std::string& name) {
  prefetchAll(loader_.picturesOf(name));
  // And what it showed last time, templates made on the way and pictures at their drawn sizes
  // included: a picture freed since comes back from disk before it is needed.
  engine_.sprites.prefetchShown(name);
}

}  // namespace eng
