#include "shell/MainMenu.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/ParentalGate.h"
#include "shell/SceneObjects.h"
#include "shell/SceneSwitch.h"
#include "shell/SettingsKeys.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(MainMenu)

bool MainMenu::ExitIsOk = false;

namespace {
// The menu lets Play go sooner than the other scenes let their buttons (kLeaveWait).
constexpr float kPlayWait = 0.47f;
}  // namespace

MainMenu::MainMenu() {
  handler("PlayBtn", [this] { PlayBtn(); });
  handler("RateBtn", [this] { RateBtn(); });
}

void MainMenu::readFields(eng::FieldReader& f) {
  f.read("PrivacyBox", PrivacyBox);
  f.read("AllButtons", AllButtons);
}

void MainMenu::Ready(eng::Engine& e) {
  ExitIsOk = true;
  if (e.ads.isInitialized()) e.ads.showBanner();
  else e.ads.initialize();
}

void MainMenu::start() {
  eng::Engine& e = engine();
  e.device.setSleepTimeoutNever();
  e.input.setMultiTouch(false);
  Show(PrivacyBox, false);
  if (e.store.getInt(keys::Privacy) != 0) {
    Show(PrivacyBox, false);
    Ready(e);
  } else {
    Show(PrivacyBox, true);
    ExitIsOk = false;
  }
}

void MainMenu::PlayBtn() {
  SoundManager::Play(&SoundManager::PlayBtnClickSound);
  ExitIsOk = false;
  // The sound is already playing: the switch adds none of its own.
  SwitchScene(*this, nullptr, AllButtons, "FruitsSelectionScene", kPlayWait);
}

void MainMenu::RateBtn() {
  SoundManager::Play(&SoundManager::NormalBtnSound);
  // The store is outside the game: a grown-up opens it.
  ParentalGate::ask(*this, [this] {
    eng::Engine& e = engine();
    e.device.openUrl(std::string("market://details?id=") + e.device.applicationId());
  });
}

}  // namespace game
