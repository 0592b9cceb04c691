/*
 * Starts the game on a recording, waits for it to end and stores its output line by line for the
 * inherited look-ups. Being killed for time adds a test failure, while the exit status is only
 * kept for the test to check.
 */
#include "support/ReplayRun.h"

#include <gtest/gtest.h>

#include <sstream>

namespace test {

ReplayRun::ReplayRun(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                     const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"--replay", file.string(), "--data-dir", dataDir.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  GameProcess game(argv);
  game.endInput();
  status_ = game.wait();
  std::istringstream printed(game.output());
  std::string line;
  while (std::getline(printed, line))
    if (!line.empty()) addLine(line);
  if (game.timedOut()) ADD_FAILURE() << "the replay of " << file << " was killed for time\n" << dump();
}

std::vector<std::string> ReplayRun::errors() const {
  // This local hides the inherited out(), hence the this-> below.
  std::vector<std::string> out;
  for (const auto& j : this->out())
    if (j.contains("log") && j["log"]["level"] == "error") out.push_back(j["log"]["text"]);
  return out;
}

}  // namespace test
