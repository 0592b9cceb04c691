#include "shell/GameManager.h"

#include "platform/input/Input.h"
#include "platform/scene/Globals.h"

namespace game {

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

namespace {
const bool registered = eng::Globals::addBool("ForUI", []() -> bool& { return GameManager::Instance().ForUI; }) &&
                        eng::Globals::addInt("addcount", []() -> int& { return GameManager::Instance().addcount; }) &&
                        // However it was set (a popup, the driver), the flag keeps the scene from the pointer.
                        eng::Input::addHold([] { return GameManager::Instance().ForUI; });
}  // namespace

}  // namespace game
