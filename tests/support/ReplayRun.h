#pragma once
// The real game binary playing a recording back (`--replay FILE`), and what it printed.
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameOutput.h"
#include "support/GameProcess.h"

namespace test {

class ReplayRun : public GameOutput {
 public:
  /// Replays `file` with its sprite cache in `dataDir`, and extra arguments.
  ReplayRun(const std::filesystem::path& file, const std::filesystem::path& dataDir,
            const std::vector<std::string>& args = {});

  int status() const { return status_; }
  /// The console lines that are errors, in order.
  std::vector<std::string> errors() const;

 private:
  int status_ = -1;
};

}  // namespace test
