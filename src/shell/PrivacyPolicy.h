#pragma once
// The privacy notice: shown again on request, accepted once with OK.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class PrivacyPolicy : public eng::Component {
  RT_COMPONENT(PrivacyPolicy)
 public:
  PrivacyPolicy();
  void readFields(eng::FieldReader& f) override;

  void ShowPrivacy();
  /// Stores the acceptance and hides the notice; a first acceptance readies the menu at once.
  void PrivacyOkay();

  eng::Ref<eng::GameObject> privacyPanel;
};

}  // namespace game
