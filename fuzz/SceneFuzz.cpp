// Scene files (assets/scenes/NAME.json): the loader's own from-text entry, then a few frames of
// what it built.
#include "FuzzEngine.h"
#include "FuzzTarget.h"
#include "platform/scene/SceneLoader.h"

RT_FUZZ_TARGET(scene) {
  eng::Engine& e = fuzz::engine();
  eng::SceneLoader loader(e);
  loader.loadSceneText(fuzz::text(data, size), "FuzzScene", [&e] { e.world.clearScene(); });
  fuzz::playAndClear(e);
  return 0;
}
