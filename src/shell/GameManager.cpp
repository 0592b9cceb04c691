#include "shell/GameManager.h"

#include "platform/scene/Globals.h"

namespace game {

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

namespace {
const bool registered = eng::Globals::addBool("ForUI", []() -> bool& { return GameManager::Instance().ForUI; }) &&
                        eng::Globals::addInt("addcount", []() -> int& { return GameManager::Instance().addcount; });
}  // namespace

}  // namespace game
