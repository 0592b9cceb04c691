#pragma once
// Plays a recording back headless: the recorded settings, seed and screen, each frame's input and
// time at the frame it came, and every console line and scene change compared with the recorded
// one as it comes. The first difference ends the run: "Replay: parted at frame N, at line L of
// FILE: expected ..., got ...".
#include <filesystem>
#include <string>

#include "platform/replay/ReplayFile.h"

namespace eng {

class Engine;
class ReplayHost;

class ReplayPlayer {
 public:
  /// Exit statuses of a replay beyond 0: a recording that cannot be read, a run that parted from it.
  static constexpr int kBadFile = 1;
  static constexpr int kParted = 4;

  ReplayPlayer(std::filesystem::path file, ReplayFile recording);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  const RecordingHeader& header() const { return file_.header; }
  /// A fresh folder holding the recorded settings (settings.json), removed with the player: the
  /// replay's settings and photos never touch the player's own.
  std::filesystem::path stateFolder();
  /// Starts comparing the console, where the recorder started listening.
  void start(Engine& engine);
  /// Feeds the recorded input and actions of the frame about to run (the app calls it, the first frame too).
  void beforeFrame(ReplayHost& host);
  /// Plays every recorded frame after the first; the exit status.
  int run(ReplayHost& host);

 private:
  void heard(const std::string& level, const std::string& said);
  /// The active scene, compared with the recorded one when it changed since the last look.
  void sceneLine();
  void apply(ReplayHost& host, const nlohmann::json& event);
  /// Ends the replay: it parted at `frame`, from what line `fileLine` of the recording holds.
  void part(uint64_t frame, int fileLine, const std::string& expected, const std::string& got);
  /// The trailer's checks once every frame has run.
  void checkEnd(ReplayHost& host);

  std::filesystem::path name_;
  ReplayFile file_;
  std::filesystem::path folder_;
  Engine* engine_ = nullptr;
  bool driving_ = false;  // from run() on: the recorded driver commands are carried out
  size_t nextLine_ = 0;
  std::string scene_;
  bool parted_ = false;
  bool listening_ = false;  // comparing the console
};

}  // namespace eng
