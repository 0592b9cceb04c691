#include "shell/ExitPopUp.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/MainMenu.h"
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
  if (auto* o = ExitPopBg.get()) o->setActive(false);
  if (auto* o = blackTexture.get()) o->setActive(false);
}

void ExitPopUp::showMenuButtons(bool on) {
  if (auto* o = playOfMainPage.get()) o->setActive(on);
  if (auto* o = rateOfMainPage.get()) o->setActive(on);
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
  if (auto* o = blackTexture.get()) o->setActive(true);
  showMenuButtons(false);
}

void ExitPopUp::YesButton() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->NormalBtnSound);
  engine().device.quit();
}

void ExitPopUp::NoButton() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->NormalBtnSound);
  if (auto* o = ExitPopBg.get()) o->setActive(false);
  if (auto* o = blackTexture.get()) o->setActive(false);
  showMenuButtons(true);
}

}  // namespace game
