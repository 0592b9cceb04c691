#pragma once
// Builds objects from scene files (assets/scenes/NAME.json) and templates
// (assets/prefabs/NAME.json). Problems are console errors naming the file and
// the object path; what can be built is built.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class Engine;
class GameObject;

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}
  /// Reads the scene file; when it is JSON, calls `clear` (the old scene goes)
  /// and builds the new scene's objects and wakes them. False, with the old
  /// scene untouched, when the file is missing or not JSON.
  bool loadScene(const std::string& name, const std::function<void()>& clear);
  /// The same from the text of the scene file NAME (read elsewhere: a loader's own file reads end here).
  bool loadSceneText(const std::string& text, const std::string& name, const std::function<void()>& clear);
  /// Builds a template's object under `parent` (null: a root) at a local position and wakes it; null on failure.
  GameObject* instantiate(const std::string& prefab, GameObject* parent, Vec2 position);
  /// The same from the text of the template file PREFAB (the templates it names are read from their files).
  GameObject* instantiateText(const std::string& text, const std::string& prefab, GameObject* parent, Vec2 position);
  /// What a scene file shows, for preparing it: sprite paths with the scale they are drawn at,
  /// and what its components have made ahead (ComponentPrefetch), in the file's order.
  struct Pictures {
    std::vector<std::pair<std::string, float>> sprites;
    std::vector<std::function<void(Engine&)>> components;
    std::vector<std::pair<std::string, float>> backgrounds;  // sprites scaled to cover the screen (BackgroundFit)
  };
  Pictures picturesOf(const std::string& name) const;
  /// The same from a scene file's text.
  Pictures picturesOfText(const std::string& text) const;
  /// The same for a template file.
  Pictures picturesOfTemplate(const std::string& prefab) const;

 private:
  GameObject* instantiateFrom(const std::string* text, const std::string& prefab, GameObject* parent, Vec2 position);

  Engine& engine_;
};

}  // namespace eng
