#pragma once
// Makes its object modal: while the object is active, the pointer belongs to it
// and to what is under it (see Input). Put on a popup's root, whatever shows
// or hides the popup, the claim follows; popups shown over it claim over it.
#include "platform/scene/Component.h"

namespace eng {

class InputClaim : public Component {
  RT_COMPONENT(InputClaim)
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
