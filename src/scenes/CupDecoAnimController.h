#pragma once
// Receives the events of the cup scene's clips: the cup change swaps the cup
// on screen and brings the Done button; the end of the squirt brings the
// cream choice and Done back and celebrates.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class CupDecorationScene;

class CupDecoAnimController : public eng::Component {
  RT_COMPONENT(CupDecoAnimController)
 public:
  CupDecoAnimController();
  void start() override;

  /// The cup on screen becomes the cup picked last.
  void CupChangeImage();
  /// The cup change is over: Done may be pressed.
  void DoneBtnAL();
  /// The cream is on the rolls: another cream may be picked, or Done pressed.
  void CreamBtnAlert();

 private:
  eng::Ref<CupDecorationScene> cupDecorationScene_;
};

}  // namespace game
