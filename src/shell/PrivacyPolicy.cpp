#include "shell/PrivacyPolicy.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/MainMenu.h"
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
  eng::Engine& e = engine();
  const bool firstConsent = e.store.getInt(keys::Privacy) == 0;
  e.store.setInt(keys::Privacy, 1);
  if (auto* p = privacyPanel.get()) p->setActive(false);
  // The session goes on as a launch with the notice accepted would; a notice reopened later changes nothing.
  if (firstConsent) MainMenu::Ready(e);
}

}  // namespace game
