/*
 * Keeps the game's printed lines as parsed JSON in arrival order and answers look-ups by scanning
 * them from the front. Records are told apart by the key they hold (reply, error, log, service or
 * sound), so a single-result look-up gives the earliest match and passes over records of other
 * kinds.
 */
#include "support/GameOutput.h"

namespace test {

void GameOutput::addLine(const std::string& line) {
  // With exceptions turned off, parse returns a discarded value for text that is not JSON, so such
  // a line is kept and still shows up in dump().
  auto j = nlohmann::json::parse(line, nullptr, false);
  out_.push_back(j.is_discarded() ? nlohmann::json{{"raw", line}} : j);
}

nlohmann::json GameOutput::reply(int line) const {
  for (const auto& j : out_)
    if (j.contains("reply") && j.value("line", 0) == line) return j["reply"];
  return nullptr;
}

long GameOutput::frameOfReply(int line) const {
  // An error is an answer too: a command that got only an error has a frame here, though reply()
  // gives null for it.
  for (const auto& j : out_)
    if ((j.contains("reply") || j.contains("error")) && j.value("line", 0) == line) return j["frame"].get<long>();
  return -1;
}

std::string GameOutput::error(int line) const {
  for (const auto& j : out_)
    if (j.contains("error") && j.value("line", 0) == line) return j["error"].get<std::string>();
  return "";
}

// The text may match anywhere in the line, but the level must be equal; an empty level accepts
// them all.
int GameOutput::logged(const std::string& text, const std::string& level) const {
  int n = 0;
  for (const auto& j : out_)
    if (j.contains("log") && j["log"]["text"].get<std::string>().find(text) != std::string::npos &&
        (level.empty() || j["log"]["level"] == level))
      ++n;
  return n;
}

int GameOutput::loggedExactly(const std::string& text) const {
  int n = 0;
  for (const auto& j : out_)
    if (j.contains("log") && j["log"]["text"] == text) ++n;
  return n;
}

int GameOutput::services(const std::string& service, const std::string& call) const {
  int n = 0;
  for (const auto& j : out_)
    if (j.contains("service") && j["service"]["service"] == service && (call.empty() || j["service"]["call"] == call)) ++n;
  return n;
}

long GameOutput::frameOfLog(const std::string& text) const {
  for (const auto& j : out_)
    if (j.contains("log") && j["log"]["text"].get<std::string>().find(text) != std::string::npos)
      return j["frame"].get<long>();
  return -1;
}

long GameOutput::frameOfService(const std::string& service, const std::string& call) const {
  for (const auto& j : out_)
    if (j.contains("service") && j["service"]["service"] == service && j["service"]["call"] == call)
      return j["frame"].get<long>();
  return -1;
}

std::vector<long> GameOutput::framesOfSound(const std::string& clip) const {
  std::vector<long> frames;
  for (const auto& j : out_)
    if (j.contains("sound") && j["sound"]["clip"] == clip) frames.push_back(j["frame"].get<long>());
  return frames;
}

std::string GameOutput::dump() const {
  std::string s;
  for (const auto& j : out_) s += j.dump() + "\n";
  return s;
}

}  // namespace test
