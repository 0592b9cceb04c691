#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace eng {

namespace {

// A scene's name is a file's name in the scenes folder: a '/' would reach into another folder, and a
// NUL would end the path early, at the scenes folder itself.
bool isSceneName(const std::string& name) {
  return name.find('\0') == std::string::npos && name.find('/') == std::string::npos;
}

}  // namespace

std::string SceneManager::printable(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7f && c != '\\') {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  return out;
}

bool SceneManager::exists(const std::string& name) const {
  return isSceneName(name) && Assets::exists("scenes/" + name + ".json");
}

bool SceneManager::loadable(const std::string& name) const {
  if (exists(name)) return true;
  const std::string why = isSceneName(name) ? "no scene file " + Assets::root() + "scenes/" + printable(name) + ".json"
                                            : std::string("not a scene's name");
  logError("Scene \"" + printable(name) + "\" couldn't be loaded: " + why);
  return false;
}

void SceneManager::load(const std::string& name) {
  if (loadable(name)) pending_ = name;
}

bool SceneManager::applyPending() {
  if (pending_.empty()) return false;
  const std::string name = std::move(pending_);
  pending_.clear();
  return loadNow(name);
}

bool SceneManager::loadNow(const std::string& name) {
  if (!loadable(name)) return false;
  // A change of the device's language shows from a scene start on, never halfway through a scene.
  engine_.strings.sceneStarting();
  engine_.sprites.sceneSwitched(name);
  prefetch(name);
  if (!loader_.loadScene(name, [this, &name] {
        engine_.world.clearScene();
        // A stopped clock must not follow the player into the next scene.
        engine_.time.timeScale = 1.0f;
        // Nor a popup's claim on the pointer.
        engine_.input.releaseAll();
        active_ = name;
        ++loads_;
      }))
    return false;
  // No wait here: the first frame of the scene shows once its pictures are ready (after a loading
  // screen they were prepared during it), the last frame staying on screen until then.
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
  for (const auto& prefetch : pictures.components) prefetch(engine_);
  // A background is drawn at least as large as the screen, whatever its shape: made at that size,
  // it is never drawn scaled up while its own picture comes.
  const Vec2 screen = engine_.screenSize();
  for (const auto& [path, scale] : pictures.backgrounds)
    if (const SpriteAsset* sprite = engine_.sprites.find(path); sprite && sprite->size.x > 0 && sprite->size.y > 0)
      engine_.sprites.prefetch(sprite, std::max({ppu_ * scale, screen.x / sprite->size.x, screen.y / sprite->size.y}));
}

void SceneManager::prefetchTemplate(const std::string& prefab) { prefetchAll(loader_.picturesOfTemplate(prefab)); }

void SceneManager::prefetch(const std::string& name) {
  if (!isSceneName(name)) return;  // its load says why
  prefetchAll(loader_.picturesOf(name));
  // And what it showed last time, templates made on the way and pictures at their drawn sizes
  // included: a picture freed since comes back from disk before it is needed.
  engine_.sprites.prefetchShown(name);
}

}  // namespace eng
