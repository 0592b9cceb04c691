#include "shell/Adverts.h"

#include "platform/Engine.h"
#include "shell/SettingsKeys.h"

namespace game {

bool Adverts::Allowed(const eng::Engine& engine) { return engine.store.getInt(keys::Privacy) != 0; }

void Adverts::ShowBanner(eng::Engine& engine) {
  if (Allowed(engine)) engine.ads.showBanner();
}

void Adverts::HideBanner(eng::Engine& engine) {
  if (Allowed(engine)) engine.ads.hideBanner();
}

void Adverts::ShowInterstitial(eng::Engine& engine) {
  if (Allowed(engine)) engine.ads.showInterstitial();
}

}  // namespace game
