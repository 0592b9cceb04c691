#pragma once
// A recording read back and checked whole before a replay starts: every line parsed, every event
// one the replay knows, the frames in order.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay/RecordingFormat.h"

namespace eng {

class ReplayFile {
 public:
  struct Frame {
    int fileLine = 0;
    float dt = 0;
    nlohmann::json events;  // in the order they happened
  };
  struct Line {
    int fileLine = 0;  // where it stands in the file, from 1
    uint64_t frame = 0;
    std::string level, text;  // a scene change: level "scene", text its name
  };
  struct End {
    int fileLine = 0;
    uint64_t frame = 0;
    std::string scene;
    uint64_t lines = 0;
    std::string digest, screen, renderer;
  };

  /// Reads `file`; false with `error` naming the file and the line at fault.
  bool read(const std::filesystem::path& file, std::string& error);
  /// Reads a recording's lines from `in`; `name` is the file in errors.
  bool read(std::istream& in, const std::string& name, std::string& error);

  RecordingHeader header;
  std::map<uint64_t, Frame> frames;  // by frame number
  std::vector<Line> lines;           // the console and the scene changes, in order
  std::optional<End> end;            // absent when the recorded run never finished (it crashed)
  uint64_t lastFrame = 0;            // the last frame any line names

 private:
  /// Takes one line after the header; the reason it cannot, or "".
  std::string take(const nlohmann::json& j, int fileLine);
};

}  // namespace eng
