#include "shell/PrivacyPolicy.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/SettingsKeys.h"

namespace game {

RT_REGISTER_COMPONENT(PrivacyPolicy)

PrivacyPolicy::PrivacyPolicy() {
  handler("ShowPrivacy", [this] { ShowPrivacy(); });
  handler("PrivacyOkay", [this] { PrivacyOkay(); });
}

void PrivacyPolicy::readFields(eng::FieldReader& f) { f.read("privacyPanel", privacyPanel); }

void PrivacyPolicy::ShowPrivacy() {
  if (auto* p = privacyPanel.get()) p->setActive(true);
}

void PrivacyPolicy::PrivacyOkay() {
  engine().store.setInt(keys::Privacy, 1);
  if (auto* p = privacyPanel.get()) p->setActive(false);
}

}  // namespace game
