#include "support/GameRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

namespace test {

namespace {
// Where a killed run stood: the first command without an answer, blank lines being skipped
// and lines answered in order.
std::string lineInProgress(const std::string& script, const std::vector<nlohmann::json>& out) {
  int answered = 0;
  for (const auto& j : out)
    if (j.contains("reply") || j.contains("error")) answered = std::max(answered, j.value("line", 0));
  std::istringstream in(script);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (n > answered && line.find_first_not_of(" \t\r") != std::string::npos)
      return "script line " + std::to_string(n) + ": " + line;
  return answered ? "its last script line answered (" + std::to_string(answered) + ")" : "no script line read";
}
}  // namespace

TempDir::TempDir() {
  static std::atomic<int> n{0};
  path_ = std::filesystem::temp_directory_path() / ("rt-e2e-" + std::to_string(getpid()) + "-" + std::to_string(n++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

GameRun::GameRun(const std::string& script, const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                 std::chrono::milliseconds limit, const std::vector<std::string>& launcher) {
  const auto scriptFile = dataDir / ("script-" + std::to_string(getpid()) + ".jsonl");
  std::filesystem::create_directories(dataDir);
  std::ofstream(scriptFile) << script;
  std::vector<std::string> argv = {"--headless", "--seed", "7", "--data-dir", dataDir.string(), "--script",
                                   scriptFile.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  GameProcess game(argv, limit, launcher);
  game.endInput();
  status_ = game.wait();
  std::istringstream printed(game.output());
  std::string line;
  while (std::getline(printed, line)) {
    if (!line.empty()) addLine(line);
  }
  if (game.timedOut())
    ADD_FAILURE() << "the game was killed, still running " << limit.count() << " ms after it started, on "
                  << lineInProgress(script, out()) << "\n"
                  << dump();
  std::filesystem::remove(scriptFile);
}

}  // namespace test
