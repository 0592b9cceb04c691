#pragma once
// The automation driver: runs the real game headless on a virtual clock of
// exactly 60 frames a second, one JSON command per input line, and prints one
// JSON object per line for every console line, service call, sound started and
// command answer.
#include <deque>
#include <istream>
#include <memory>
#include <string>

#include "platform/app/CommandArgs.h"

namespace eng {

class App;
class Engine;
class MonkeyCommand;
class PointerCommands;
class StateCommands;

class Automation {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  /// A frame slower than this (logic and drawing) counts as a slow one in `stats`.
  static constexpr double kSlowFrameMs = 33.0;

  explicit Automation(App& app);
  ~Automation();
  /// Starts reporting the engine's service calls; called once the engine exists.
  void attach();
  /// Reads and carries out commands until the input ends or "quit"; returns the exit status.
  int run(std::istream& in);
  /// Runs frames until the autoplay run is over or the game quits (--autoplay without a script); the exit status.
  int playThrough();

  /// Carries out one command (a replay's recorded ones); throws CommandError as a handler does.
  nlohmann::json perform(const nlohmann::json& cmd);
  /// Loads the scene at the end of the next frame, as a recording has it (no frame runs here).
  void loadScene(const std::string& scene);

  /// Runs `n` frames (fewer when the game quits meanwhile).
  void frames(int n);
  /// The game asked to quit (or "quit" came): no more frames run.
  bool quitting() const { return quit_; }
  /// Console errors printed since the start.
  long errorLines() const { return errorLines_; }
  /// The app the driver runs, and its engine (alive for the whole run).
  App& app() { return app_; }
  Engine& engine();

 private:
  struct LogLine {
    std::string level, text;
  };
  /// Carries out one command line and prints its one answer.
  void execute(const std::string& line, int lineNo);
  void print(const std::string& jsonBody);
  void addCommands();

  nlohmann::json wait(const CommandArgs& a);
  nlohmann::json waitUntil(const CommandArgs& a);
  nlohmann::json load(const CommandArgs& a);
  nlohmann::json screenshot(const CommandArgs& a);
  nlohmann::json stats(const CommandArgs& a);
  nlohmann::json network(const CommandArgs& a);
  nlohmann::json autoplay(const CommandArgs& a);
  nlohmann::json app(const CommandArgs& a);
  nlohmann::json resize(const CommandArgs& a);

  App& app_;
  CommandTable commands_;
  std::unique_ptr<PointerCommands> pointer_;
  std::unique_ptr<StateCommands> state_;
  std::unique_ptr<MonkeyCommand> monkey_;
  std::deque<LogLine> logs_;  // lines not yet matched by a wait_until log
  // Frames since the last stats reset whose logic and drawing took over kSlowFrameMs.
  long slowFrames_ = 0;
  // The longest frame since the last stats reset, logic and drawing together: of those that load a
  // scene or first draw it, and of the others.
  double switchMaxMs_ = 0, frameMaxMs_ = 0;
  bool afterLoad_ = false;  // the last frame loaded a scene
  // The screen's stills since the last stats reset: the time from one new picture to the next, a
  // frame's logic and drawing with the frames that held it, a scene load with the frame after it.
  // The still being run (open) is counted once the next picture shows.
  std::vector<double> stillMs_;
  double openStillMs_ = 0, switchStillMaxMs_ = 0;
  bool openStillLoads_ = false;
  void endStill();
  int waitsAtReset_ = 0;  // the sprite cache's waits at the last stats reset
  long unchangedAtReset_ = 0, partAtReset_ = 0;  // the renderer's counts at the last stats reset
  long errorLines_ = 0;
  bool quit_ = false;
};

}  // namespace eng
