// Scene files (assets/scenes/NAME.json): read for the pictures they show, as a scene is prepared,
// then loaded through the loader's own from-text entry, and a few frames of what it built.
#include "FuzzEngine.h"
#include "FuzzTarget.h"
#include "platform/scene/SceneLoader.h"

RT_FUZZ_TARGET(scene) {
  eng::Engine& e = fuzz::engine();
  eng::SceneLoader loader(e);
  const std::string text = fuzz::text(data, size);
  loader.picturesOfText(text);
  loader.loadSceneText(text, "FuzzScene", [&e] { e.world.clearScene(); });
  fuzz::playAndClear(e);
  return 0;
}
