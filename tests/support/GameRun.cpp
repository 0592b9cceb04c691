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
                 std::chrono::milliseconds limit) {
  const auto scriptFile = dataDir / ("script-" + std::to_string(getpid()) + ".jsonl");
  std::filesystem::create_directories(dataDir);
  std::ofstream(scriptFile) << script;
  std::vector<std::string> argv = {"--headless", "--seed", "7", "--data-dir", dataDir.string(), "--script",
                                   scriptFile.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  GameProcess game(argv, limit);
  game.endInput();
  status_ = game.wait();
  std::istringstream printed(game.output());
  std::string line;
  while (std::getline(printed, line)) {
    if (line.empty()) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    out_.push_back(j.is_discarded() ? nlohmann::json{{"raw", line}} : j);
  }
  if (game.timedOut())
    ADD_FAILURE() << "the game was killed, still running " << limit.count() << " ms after it started, on "
                  << lineInProgress(script, out_) << "\n"
                  << dump();
  std::filesystem::remove(scriptFile);
}

nlohmann::json GameRun::reply(int line) const {
  for (const auto& j : out_)
    if (j.contains("reply") && j.value("line", 0) == line) return j["reply"];
  return nullptr;
}

long GameRun::frameOfReply(int line) const {
  for (const auto& j : out_)
    if ((j.contains("reply") || j.contains("error")) && j.value("line", 0) == line) return j["frame"].get<long>();
  return -1;
}

std::string GameRun::error(int line) const {
  for (const auto& j : out_)
    if (j.contains("error") && j.value("line", 0) == line) return j["error"].get<std::string>();
  return "";
}

int GameRun::logged(const std::string& text, const std::string& level) const {
  int n = 0;
  for (const auto& j : out_)
    if (j.contains("log") && j["log"]["text"].get<std::string>().find(text) != std::string::npos &&
        (level.empty() || j["log"]["level"] == level))
      ++n;
  return n;
}

int GameRun::loggedExactly(const std::string& text) const {
  int n = 0;
  for (const auto& j : out_)
    if (j.contains("log") && j["log"]["text"] == text) ++n;
  return n;
}

int GameRun::services(const std::string& service, const std::string& call) const {
  int n = 0;
  for (const auto& j : out_)
    if (j.contains("service") && j["service"]["service"] == service && (call.empty() || j["service"]["call"] == call)) ++n;
  return n;
}

long GameRun::frameOfLog(const std::string& text) const {
  for (const auto& j : out_)
    if (j.contains("log") && j["log"]["text"].get<std::string>().find(text) != std::string::npos)
      return j["frame"].get<long>();
  return -1;
}

long GameRun::frameOfService(const std::string& service, const std::string& call) const {
  for (const auto& j : out_)
    if (j.contains("service") && j["service"]["service"] == service && j["service"]["call"] == call)
      return j["frame"].get<long>();
  return -1;
}

std::vector<long> GameRun::framesOfSound(const std::string& clip) const {
  std::vector<long> frames;
  for (const auto& j : out_)
    if (j.contains("sound") && j["sound"]["clip"] == clip) frames.push_back(j["frame"].get<long>());
  return frames;
}

std::string GameRun::dump() const {
  std::string s;
  for (const auto& j : out_) s += j.dump() + "\n";
  return s;
}

}  // namespace test
