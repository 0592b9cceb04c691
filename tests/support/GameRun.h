#pragma once
// Runs the real game binary headless with an automation script and collects
// what it printed, one JSON object per line.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace test {

class GameRun {
 public:
  /// Runs the game with `script` (one command per line) and extra arguments. A run still going
  /// `limit` after the start is killed and fails the test, naming the command it was on.
  GameRun(const std::string& script, const std::filesystem::path& dataDir, const std::vector<std::string>& args = {},
          std::chrono::milliseconds limit = GameProcess::kDefaultLimit);

  int status() const { return status_; }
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

 private:
  std::vector<nlohmann::json> out_;
  int status_ = -1;
};

/// A fresh, empty temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test
