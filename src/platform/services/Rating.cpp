#include "platform/services/Rating.h"

namespace eng {

void Rating::logEvent(const std::string& name) {
  ++events_;
  log_.report("rating", "logEvent", {name});
}

void Rating::showIfConditionsMet() {
  const bool show = !shown_ && events_ >= 3;
  log_.report("rating", "showIfConditionsMet", {show ? "shown" : "not shown"});
  if (show) shown_ = true;
}

}  // namespace eng
