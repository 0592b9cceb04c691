#pragma once
// Scenes by name: loads (at the end of the frame, replacing the current
// scene), the active scene's name, template instances, and preparing a
// scene's sprites before it shows.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/SceneLoader.h"

namespace eng {

class Engine;
class GameObject;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine), loader_(engine) {}

  /// Loads the scene at the end of the frame. A scene with no file is a
  /// console error at once, and the current scene runs on.
  void load(const std::string& name);
  /// Whether a scene of that name has a file. A name with a '/' or a NUL is never a scene's.
  bool exists(const std::string& name) const;
  /// The name as a console line shows it: control bytes and backslashes written as \xNN.
  static std::string printable(const std::string& name);
  const std::string& activeScene() const { return active_; }
  /// Applies a pending load (end of frame); true when a scene was loaded.
  bool applyPending();
  /// Loads at once, between frames (start-up, tests).
  bool loadNow(const std::string& name);
  /// An object built from a template file, under `parent`; null on failure.
  GameObject* instantiate(const std::string& prefab, GameObject* parent = nullptr, Vec2 position = {});
  /// Starts preparing a scene's sprites in the background.
  void prefetch(const std::string& name);
  /// The same for a template's sprites.
  void prefetchTemplate(const std::string& prefab);
  /// How many pixels a world unit covers on screen (for rasterising).
  void setPixelsPerUnit(float ppu) { ppu_ = ppu; }
  float pixelsPerUnit() const { return ppu_; }
  int loadCount() const { return loads_; }

 private:
  void prefetchAll(const SceneLoader::Pictures& pictures);
  /// Whether the scene exists; if not, the console error saying why.
  bool loadable(const std::string& name) const;

  Engine& engine_;
  SceneLoader loader_;
  std::string active_;
  std::string pending_;
  float ppu_ = 52.73f;
  int loads_ = 0;
};

}  // namespace eng
