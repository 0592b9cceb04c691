#pragma once
// Every call the game makes to an outside service (adverts, rating prompt,
// vibration, links, quitting, screen sleep) is reported here: the automation
// driver prints them, tests read them back.
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct ServiceCall {
  std::string service;
  std::string call;
  std::vector<std::string> args;
};

class ServiceLog {
 public:
  using Listener = std::function<void(const ServiceCall&)>;
  void report(std::string service, std::string call, std::vector<std::string> args = {});
  void setListener(Listener l) { listener_ = std::move(l); }
  /// How many recorded calls match service and call.
  int count(const std::string& service, const std::string& call) const;
  void clear() { calls_.clear(); }

 private:
  std::vector<ServiceCall> calls_;
  Listener listener_;
};

}  // namespace eng
