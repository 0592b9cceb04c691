#pragma once
// The main menu: Play, Rate, and the privacy notice until it is accepted.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace game {

class MainMenu : public eng::Component {
  RT_COMPONENT(MainMenu)
 public:
  /// True while the back key may open the exit prompt.
  static bool ExitIsOk;

  /// The menu with the notice accepted: the back key may open the exit prompt and adverts start.
  static void Ready(eng::Engine& e);

  MainMenu();
  void readFields(eng::FieldReader& f) override;
  void start() override;

  void PlayBtn();
  void RateBtn();

  eng::Ref<eng::GameObject> PrivacyBox;
  std::vector<eng::Ref<eng::Button>> AllButtons;
};

}  // namespace game
