#include "platform/services/Ads.h"

namespace eng {

const std::vector<std::string>& Ads::requestConfiguration() {
  static const std::vector<std::string> configuration{"childDirected=true", "underAgeOfConsent=true",
                                                      "maxContentRating=G", "personalised=false"};
  return configuration;
}

const std::vector<std::string>& Ads::advertRequest() {
  static const std::vector<std::string> request{"personalised=false"};
  return request;
}

void Ads::initialize() {
  log_.report("ads", "initialize", requestConfiguration());
  initialized_ = true;
}

void Ads::showBanner() {
  log_.report("ads", "showBanner", advertRequest());
}

void Ads::hideBanner() {
  log_.report("ads", "hideBanner");
}

void Ads::showInterstitial() { log_.report("ads", "showInterstitial", advertRequest()); }

}  // namespace eng
