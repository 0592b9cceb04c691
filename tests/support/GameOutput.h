#pragma once
// What a headless run of the game printed, one JSON object per line, and the
// look-ups the tests make in it.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace test {

class GameOutput {
 public:
  const std::vector<nlohmann::json>& out() const { return out_; }
  /// The reply to script line `line` (null JSON when there was none).
  nlohmann::json reply(int line) const;
  /// The frame at which script line `line` was answered, or -1.
  long frameOfReply(int line) const;
  /// The error for script line `line`, or "".
  std::string error(int line) const;
  /// How many console lines contain `text`.
  int logged(const std::string& text, const std::string& level = "") const;
  /// How many console lines are exactly `text`.
  int loggedExactly(const std::string& text) const;
  /// How many service calls there were (call "" counts every call of the service).
  int services(const std::string& service, const std::string& call = "") const;
  /// The frame of the first console line containing `text`, or -1.
  long frameOfLog(const std::string& text) const;
  long frameOfService(const std::string& service, const std::string& call) const;
  /// The frames at which the clip started sounding, in order.
  std::vector<long> framesOfSound(const std::string& clip) const;
  /// Everything printed, for failure messages.
  std::string dump() const;

 protected:
  /// Adds one printed line (one that is not JSON is kept as {"raw": line}).
  void addLine(const std::string& line);

 private:
  std::vector<nlohmann::json> out_;
};

}  // namespace test
