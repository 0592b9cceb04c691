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
  bool isShown() const;
  /// The back key on the notice: shown again once accepted, it closes; before that only OK passes it,
  /// and the OK button bounces to show the way.
  void backKey();

  eng::Ref<eng::GameObject> privacyPanel, PrivacyOk;
};

}  // namespace game
