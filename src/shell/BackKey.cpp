#include "shell/BackKey.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/ExitPopUp.h"
#include "shell/ParentalGate.h"
#include "shell/PhotoAlbum.h"
#include "shell/PrivacyPolicy.h"
#include "shell/SettingPopup.h"

namespace game {

RT_REGISTER_COMPONENT(BackKey)

void BackKey::AddScenePopup(const eng::Component& owner, std::function<bool()> answer) {
  BackKey* router = owner.engine().world.findComponent<BackKey>().get();
  if (!router) return;
  router->popupOwner_ = eng::Guard(owner);
  router->scenePopup_ = std::move(answer);
}

void BackKey::update(float) {
  if (engine().input.backWentDown()) press();
}

void BackKey::press() {
  eng::World& world = engine().world;
  SettingPopup* settings = gameObject().get<SettingPopup>();
  // Whatever opened now would be left open, or answered, as the scene goes.
  if (settings && settings->leaving()) return;
  if (ParentalGate* gate = ParentalGate::Shown()) return gate->GateClose();
  ExitPopUp* exit = world.findComponent<ExitPopUp>().get();
  if (exit && exit->isOpen()) return exit->NoButton();
  if (settings && settings->isOpen()) return settings->settingPanelClose();
  if (PhotoAlbum* album = world.findComponent<PhotoAlbum>().get(); album && album->isOpen()) return album->CloseAlbum();
  if (PrivacyPolicy* notice = world.findComponent<PrivacyPolicy>().get(); notice && notice->isShown())
    return notice->backKey();
  if (scenePopup_ && popupOwner_.alive() && scenePopup_()) return;
  // Only the menu has the exit prompt; it opens there once the menu is ready, never elsewhere.
  if (exit) return exit->openIfReady();
  if (settings) settings->settingPanelOpen();
}

}  // namespace game
