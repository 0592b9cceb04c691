#pragma once
// The exit prompt the back key opens on the main menu.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class ExitPopUp : public eng::Component {
  RT_COMPONENT(ExitPopUp)
 public:
  ExitPopUp();
  void readFields(eng::FieldReader& f) override;
  void start() override;
  void update(float dt) override;

  void YesButton();
  void NoButton();

  eng::Ref<eng::GameObject> ExitPopBg, playOfMainPage, rateOfMainPage, blackTexture, SettingPannal;

 private:
  void showMenuButtons(bool on);
};

}  // namespace game
