#pragma once
// The advertising service. On desktop it records each call; a store build
// puts the network's SDK behind the same calls.
//
// The game is made for young children, so the service can ask for nothing
// else: it is set up as directed to children, for a user under the age of
// consent, with content rated G at most, and every advert it asks for is a
// non-personalised one (chosen without the advertising identifier or any
// personal data). Each call's log line carries what it asked, as "key=value"
// arguments.
#include <string>
#include <vector>

#include "platform/services/ServiceLog.h"

namespace eng {

class Ads {
 public:
  /// The set-up every initialisation asks for.
  static const std::vector<std::string>& requestConfiguration();
  /// What every banner and interstitial request asks for.
  static const std::vector<std::string>& advertRequest();

  explicit Ads(ServiceLog& log) : log_(log) {}
  bool isInitialized() const { return initialized_; }
  void initialize();
  void showBanner();
  void hideBanner();
  void showInterstitial();

 private:
  ServiceLog& log_;
  bool initialized_ = false;
};

}  // namespace eng
