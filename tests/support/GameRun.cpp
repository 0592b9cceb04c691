#include "support/GameRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

namespace test {

namespace {
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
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

GameRun::GameRun(const std::string& script, const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
  const auto scriptFile = dataDir / ("script-" + std::to_string(getpid()) + ".jsonl");
  std::filesystem::create_directories(dataDir);
  std::ofstream(scriptFile) << script;
  std::string cmd = quote(RT_GAME_BINARY) + " --headless --seed 7 --data-dir " + quote(dataDir.string()) +
                    " --script " + quote(scriptFile.string());
  for (const auto& a : args) cmd += " " + quote(a);
  cmd += " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return;
  std::string line;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) {
    line += buf;
    if (line.empty() || line.back() != '\n') continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    out_.push_back(j.is_discarded() ? nlohmann::json{{"raw", line}} : j);
    line.clear();
  }
  const int st = pclose(p);
  status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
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
