#pragma once
// The game's process: command line, SDL set-up, the window or headless
// screen, the main loop, and the automation driver for headless runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Options.h"
#include "platform/input/EventTranslation.h"

namespace eng {

class Engine;
class Renderer;

/// What the game itself tells the app.
struct GameConfig {
  std::string title = "Rolled Treats";
  std::string firstScene = "MainMenu";
  std::string splashPrefab;  // shown over the first scene when the game opens
};

class App {
 public:
  App();
  ~App();
  /// Runs the game; returns the process exit status.
  int run(int argc, char** argv, const GameConfig& game);

  /// One frame: input, updates, drawing (when due), end-of-frame work.
  void frame(float seconds, bool draw);
  /// Draws the current state now (screenshots).
  void draw();
  bool ready() const { return engine_ != nullptr; }
  Engine& engine() { return *engine_; }
  Renderer& renderer() { return *renderer_; }
  const Options& options() const { return options_; }

  /// Timing figures of the frames run so far.
  struct Stats {
    double startupMs = 0;  // process start to the first frame of the first scene
    std::vector<double> logicMs, drawMs;
  };
  Stats& stats() { return stats_; }

 private:
  bool setUp(const GameConfig& game);
  int runWindowed();
  void handleEvent(const void* sdlEvent);
  void syncScreenSize();

  Options options_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Engine> engine_;
  Stats stats_;
  bool sdlUp_ = false;
  EventTranslation translation_;
  bool quit_ = false;
};

}  // namespace eng
