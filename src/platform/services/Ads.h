#pragma once
// The advertising service. On desktop it records each call; a store build
// puts the network's SDK behind the same calls.
#include "platform/services/ServiceLog.h"

namespace eng {

class Ads {
 public:
  explicit Ads(ServiceLog& log) : log_(log) {}
  bool isInitialized() const { return initialized_; }
  void initialize();
  void showBanner();
  void hideBanner();
  void showInterstitial();
  bool bannerShown() const { return banner_; }

 private:
  ServiceLog& log_;
  bool initialized_ = false;
  bool banner_ = false;
};

}  // namespace eng
