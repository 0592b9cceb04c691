#include "platform/services/Ads.h"

namespace eng {

void Ads::initialize() {
  log_.report("ads", "initialize");
  initialized_ = true;
}

void Ads::showBanner() {
  log_.report("ads", "showBanner");
  banner_ = true;
}

void Ads::hideBanner() {
  log_.report("ads", "hideBanner");
  banner_ = false;
}

void Ads::showInterstitial() { log_.report("ads", "showInterstitial"); }

}  // namespace eng
