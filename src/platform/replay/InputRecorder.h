#pragma once
// Writes a recording (RecordingFormat) of the run as it goes: every input change fed to the
// engine's Input (a window's, the driver's, the autoplay player's), the driver's commands that
// change state without input, each frame's time when it differs from the header's, the console
// lines and the scene changes. Each frame's line is flushed as it is written, so a run that crashes leaves a
// recording that replays up to the crash.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Fnv1a.h"
#include "platform/replay/RecordingFormat.h"

namespace eng {

class Engine;

class InputRecorder {
 public:
  /// Opens `file` for writing; one that cannot be written is said on the console and nothing is recorded.
  explicit InputRecorder(std::filesystem::path file);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Writes the header and starts listening to the engine's input and the console.
  void start(Engine& engine, const RecordingHeader& header);
  /// Something other than input that a replay must redo at this point: a driver command, a draw.
  void note(RecordingFormat::Line event);
  /// A frame of `dt` seconds is about to run: writes its line (when it has input or another time).
  void beginFrame(float dt);
  /// Writes the trailer (the frame, the scene, the console's digest and the screen's) and stops.
  void finish(const std::string& renderer);

 private:
  void write(const RecordingFormat::Line& line);
  /// A console line or a scene change, counted into the trailer.
  void stream(const std::string& kind, std::string_view text, RecordingFormat::Line line);
  /// The active scene's line, when it changed since the last.
  void sceneLine();

  std::filesystem::path file_;
  std::ofstream out_;
  Engine* engine_ = nullptr;
  std::vector<RecordingFormat::Line> pending_;  // for the next frame
  RecordingHeader header_;
  std::string scene_;  // the active scene the last scene line named
  uint64_t lines_ = 0;
  uint64_t digest_ = kFnv1aBasis;
};

}  // namespace eng
