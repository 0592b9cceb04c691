#pragma once
// The automation driver: runs the real game headless on a virtual clock of
// exactly 60 frames a second, one JSON command per input line, and prints one
// JSON object per line for every console line, service call and command reply.
#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <istream>
#include <string>

#include "platform/core/Math.h"

namespace eng {

class App;
class GameObject;

class Automation {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit Automation(App& app);
  ~Automation();
  /// Starts reporting the engine's service calls; called once the engine exists.
  void attach();
  /// Reads and carries out commands until the input ends or "quit"; returns the exit status.
  int run(std::istream& in);

 private:
  struct LogLine {
    std::string level, text;
  };
  /// Carries out one command line; returns false on "quit".
  bool execute(const std::string& line, int lineNo);
  void frames(int n);
  void tapScreen(Vec2 px);
  Vec2 screenOf(const GameObject& o) const;
  void print(const std::string& jsonBody);
  nlohmann::json statsJson();

  App& app_;
  std::deque<LogLine> logs_;  // lines not yet matched by a wait_until log
  bool quit_ = false;
};

}  // namespace eng
