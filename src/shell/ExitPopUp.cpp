#include "shell/ExitPopUp.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/MainMenu.h"
#include "shell/SceneObjects.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(ExitPopUp)

ExitPopUp::ExitPopUp() {
  handler("YesButton", [this] { YesButton(); });
  handler("NoButton", [this] { NoButton(); });
}

void ExitPopUp::readFields(eng::FieldReader& f) {
  f.read("ExitPopBg", ExitPopBg);
  f.read("playOfMainPage", playOfMainPage);
  f.read("rateOfMainPage", rateOfMainPage);
  f.read("blackTexture", blackTexture);
  f.read("SettingPannal", SettingPannal);
}

void ExitPopUp::start() {
  Show(ExitPopBg, false);
  Show(blackTexture, false);
}

void ExitPopUp::showMenuButtons(bool on) {
  Show(playOfMainPage, on);
  Show(rateOfMainPage, on);
}

bool ExitPopUp::isOpen() const {
  const eng::GameObject* bg = ExitPopBg.get();
  return bg && bg->activeSelf();
}

void ExitPopUp::openIfReady() {
  if (!MainMenu::ExitIsOk) return;
  eng::GameObject* bg = ExitPopBg.get();
  if (!bg || bg->activeSelf()) return;
  if (eng::GameObject* panel = SettingPannal.get(); panel && panel->activeInHierarchy()) return;
  eng::logInfo("Exit Button Pressed");
  bg->setActive(true);
  Show(blackTexture, true);
  showMenuButtons(false);
}

void ExitPopUp::YesButton() {
  SoundManager::Play(&SoundManager::NormalBtnSound);
  engine().device.quit();
}

void ExitPopUp::NoButton() {
  SoundManager::Play(&SoundManager::NormalBtnSound);
  Show(ExitPopBg, false);
  Show(blackTexture, false);
  showMenuButtons(true);
}

}  // namespace game
