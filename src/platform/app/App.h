#pragma once
// The game's process: command line, SDL set-up, the window or headless
// screen, the main loop, and the automation driver for headless runs.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/AutoPlayer.h"
#include "platform/app/Options.h"
#include "platform/input/EventTranslation.h"

namespace eng {

class AppLifecycle;
class Engine;
class InputRecorder;
class Renderer;
class ReplayLink;

/// What the game itself tells the app.
struct GameConfig {
  std::string title = "Rolled Treats";
  std::string firstScene = "MainMenu";
  std::string splashPrefab;  // shown over the first scene when the game opens
  /// Makes the game's built-in player (--autoplay, the driver's "autoplay"); none: no autoplay.
  std::function<std::unique_ptr<AutoPlayer>(Engine&, const AutoplaySettings&)> autoplay;
  std::string version = "1.0.0";  // kept in recordings
};

/// The game's set-up, which the game defines (src/main.cpp) and the entry point runs.
GameConfig gameConfig();

class App {
 public:
  App();
  ~App();
  /// Runs the game; returns the process exit status.
  int run(int argc, char** argv, const GameConfig& game);

  /// One frame: input, updates, drawing (when due), end-of-frame work. While the pictures of a
  /// drawn frame are not ready the game is held: each frame only tries to show it again, the
  /// game standing still meanwhile. False for such a held frame.
  bool frame(float seconds, bool draw);
  /// Whether the last frame drawn is still waiting for its pictures (the screen shows the one before).
  bool holding() const { return held_ != 0; }
  /// Draws the current state now, waiting for any picture not ready (screenshots).
  void draw();
  bool ready() const { return engine_ != nullptr; }
  Engine& engine() { return *engine_; }
  Renderer& renderer() { return *renderer_; }
  const Options& options() const { return options_; }
  /// The recording being written (`--record`), or null.
  InputRecorder* recorder() { return recorder_.get(); }

  /// Timing figures of the frames run so far.
  struct Stats {
    double startupMs = 0;  // process start to the first frame of the first scene
    std::vector<double> logicMs, drawMs;
    std::vector<double> heldMs;  // frames that showed nothing new, the pictures of the last being made
  };
  Stats& stats() { return stats_; }

  /// The built-in player, made on first use; null when the game has none.
  AutoPlayer* autoPlayer();
  /// Whether the player plays before every frame (from the start with --autoplay).
  void setAutoplaying(bool on) { autoplaying_ = on; }
  bool autoplaying() const { return autoplaying_; }
  /// The run is over for the player: its desserts are done, or it is stuck (with --autoplay).
  bool autoplayOver() const;
  /// The device's preferred locales from now on, in place of the system's (a headless device's
  /// language setting, told by the driver), and the change told as the system's would be.
  void setDeviceLocales(std::vector<std::string> locales);

 private:
  bool setUp(const GameConfig& game);
  /// Starts the recording of --record: its header (the run's seed, screen, first scene, settings), then every frame.
  void startRecording(const std::string& version, const std::string& first, bool splash,
                      const std::filesystem::path& dataDir);
  /// What one pass of the window's loop did.
  enum class Step { Ran, Asleep, Over };
  /// Starts the window's clock.
  void startWindowed();
  /// One pass of the window's loop, the same on the desktop and in a browser: events, then a frame
  /// unless the app is in the background. Never waits.
  Step windowedStep();
  /// The window's loop: the desktop's paced by sleeps, the browser's by its animation frames.
  int runWindowed();
  void handleEvent(const void* sdlEvent);
  /// The device's language setting changed: texts following it change at the next scene start.
  void deviceLocaleChanged();
  /// The language texts start in: --lang's, else the device's first the game has (English headless).
  void chooseLanguage();
  /// The device's preferred locales, most wanted first ("pt-BR", "de").
  std::vector<std::string> deviceLocales() const;
  void syncScreenSize();
  /// The exit status, 3 instead of 0 when the autoplay run got stuck.
  int autoplayStatus(int status) const;
  /// A held frame: shows the waiting one if its pictures are ready now.
  void showHeld();
  /// Low memory and a lost render device, told since the last frame (AppLifecycle's filter).
  void applyDeviceNews();

  Options options_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AppLifecycle> lifecycle_;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<ReplayLink> replay_;
  Stats stats_;
  std::function<std::unique_ptr<AutoPlayer>(Engine&, const AutoplaySettings&)> makePlayer_;
  std::unique_ptr<AutoPlayer> player_;
  bool autoplaying_ = false;
  uint64_t seed_ = 1;
  bool sdlUp_ = false;
  EventTranslation translation_;
  bool quit_ = false;
  bool followsDevice_ = false;  // texts in the device's language, following its changes
  std::optional<std::vector<std::string>> deviceLocales_;  // set: the device's, not the system's
  double freq_ = 1;                          // performance counter ticks a second
  uint64_t period_ = 0, last_ = 0, next_ = 0;  // a refresh, the last frame, the next one due (ticks)
  int held_ = 0;  // frames the drawn frame has been waiting for its pictures (0: not held)
};

}  // namespace eng
