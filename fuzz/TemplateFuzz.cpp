// Template files (assets/prefabs/NAME.json): instantiated from their text, as a scene's
// {"prefab":NAME} entry or a script's instantiate would, then a few frames of the instance.
#include "FuzzEngine.h"
#include "FuzzTarget.h"
#include "platform/scene/SceneLoader.h"

RT_FUZZ_TARGET(template) {
  eng::Engine& e = fuzz::engine();
  eng::SceneLoader loader(e);
  loader.instantiateText(fuzz::text(data, size), "FuzzTemplate", nullptr, {0.5f, -1.0f});
  fuzz::playAndClear(e);
  return 0;
}
