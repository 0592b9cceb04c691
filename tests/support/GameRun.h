#pragma once
// Runs the real game binary headless with an automation script and collects
// what it printed, one JSON object per line.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameOutput.h"
#include "support/GameProcess.h"

namespace test {

class GameRun : public GameOutput {
 public:
  /// Runs the game with `script` (one command per line) and extra arguments, started by
  /// `launcher` if one is given (see GameProcess). A run still going `limit` after the start is
  /// killed and fails the test, naming the command it was on.
  GameRun(const std::string& script, const std::filesystem::path& dataDir, const std::vector<std::string>& args = {},
          std::chrono::milliseconds limit = GameProcess::kDefaultLimit, const std::vector<std::string>& launcher = {});

  int status() const { return status_; }

 private:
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
