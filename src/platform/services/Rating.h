#pragma once
// The rating-prompt service: counts custom events and shows the store's
// rating popup when its own conditions are met.
#include <map>
#include <string>

#include "platform/services/ServiceLog.h"

namespace eng {

class Rating {
 public:
  explicit Rating(ServiceLog& log) : log_(log) {}
  /// Counts one occurrence of a custom event.
  void logEvent(const std::string& name);
  /// Shows the popup when the service's conditions are met (at least 3 events, at most once).
  void showIfConditionsMet();
  bool shown() const { return shown_; }

 private:
  ServiceLog& log_;
  int events_ = 0;
  bool shown_ = false;
};

}  // namespace eng
