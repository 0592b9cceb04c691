#pragma once
// The exit prompt the back key opens on the main menu (the key reaches it through BackKey).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class ExitPopUp : public eng::Component {
  RT_COMPONENT(ExitPopUp)
 public:
  ExitPopUp();
  void readFields(eng::FieldReader& f) override;
  void start() override;

  /// The back key on the menu: opens the prompt if the menu is ready for it (the notice accepted, Play
  /// not pressed, nothing over the menu).
  void openIfReady();
  bool isOpen() const;
  void YesButton();
  void NoButton();

  eng::Ref<eng::GameObject> ExitPopBg, playOfMainPage, rateOfMainPage, blackTexture, SettingPannal;

 private:
  void showMenuButtons(bool on);
};

}  // namespace game
