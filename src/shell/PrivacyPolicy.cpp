#include "shell/PrivacyPolicy.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/MainMenu.h"
#include "shell/SceneObjects.h"
#include "shell/SettingsKeys.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(PrivacyPolicy)

namespace {
constexpr float kNudgeScale = 1.15f;
constexpr float kNudgeSeconds = 0.12f;
}  // namespace

PrivacyPolicy::PrivacyPolicy() {
  handler("ShowPrivacy", [this] { ShowPrivacy(); });
  handler("PrivacyOkay", [this] { PrivacyOkay(); });
}

void PrivacyPolicy::readFields(eng::FieldReader& f) {
  f.read("privacyPanel", privacyPanel);
  f.read("PrivacyOk", PrivacyOk);
}

void PrivacyPolicy::ShowPrivacy() {
  Show(privacyPanel, true);
}

void PrivacyPolicy::PrivacyOkay() {
  eng::Engine& e = engine();
  SoundManager::Play(&SoundManager::NormalBtnSound);
  const bool firstConsent = e.store.getInt(keys::Privacy) == 0;
  e.store.setInt(keys::Privacy, 1);
  Show(privacyPanel, false);
  // The session goes on as a launch with the notice accepted would; a notice reopened later changes nothing.
  if (firstConsent) MainMenu::Ready(e);
}

bool PrivacyPolicy::isShown() const {
  const eng::GameObject* p = privacyPanel.get();
  return p && p->activeInHierarchy();
}

void PrivacyPolicy::backKey() {
  eng::Engine& e = engine();
  if (e.store.getInt(keys::Privacy) != 0) {
    Show(privacyPanel, false);
    return;
  }
  eng::GameObject* ok = PrivacyOk.get();
  if (!ok) return;
  e.tweens.kill(*ok);
  ok->setLocalScale({1.0f, 1.0f});
  e.tweens.scale(*ok, {kNudgeScale, kNudgeScale}, kNudgeSeconds).ease(eng::Ease::OutQuad).loops(2, true);
}

}  // namespace game
