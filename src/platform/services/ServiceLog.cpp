#include "platform/services/ServiceLog.h"

#include <algorithm>

namespace eng {

void ServiceLog::report(std::string service, std::string call, std::vector<std::string> args) {
  // Bounded: a long soak run must not grow memory without end.
  if (calls_.size() >= 4096) calls_.erase(calls_.begin(), calls_.begin() + 2048);
  calls_.push_back({std::move(service), std::move(call), std::move(args)});
  if (listener_) listener_(calls_.back());
}

int ServiceLog::count(const std::string& service, const std::string& call) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                        [&](const ServiceCall& c) { return c.service == service && c.call == call; }));
}

}  // namespace eng
