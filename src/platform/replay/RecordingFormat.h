#pragma once
// A recording of a run, JSON lines: a header (seed, screen, settings, versions), one line per frame
// that had input or another frame time than the header's, the console lines and scene changes with
// their frames, and a trailer (the end frame, the scene, a digest of the console and of the final screen).
// Written by InputRecorder, read by ReplayFile; the format is documented in docs/automation.md.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace eng {

class Engine;

/// What a run starts from, all that its frames and input depend on besides them.
struct RecordingHeader {
  std::string version;      // the game's version
  uint64_t seed = 1;
  Vec2 size;                // the screen in pixels at the start
  int safeArea[4] = {0, 0, 0, 0};  // its insets in pixels: top, right, bottom, left (written when any is set)
  std::string scene;        // the first scene
  bool splash = true;       // the splash over it
  bool online = true;       // internet reachability as the game saw it
  float dt = 1.0f / 60.0f;  // the time of a frame without a line of its own
  int64_t clock = 0;        // the wall clock at the start, seconds since 1970: photos are named from it
  std::string dataFolder;   // where the settings and photos lived (console lines name files in it)
  std::map<std::string, int> ints;  // the settings store at the start
  std::map<std::string, float> floats;
};

class RecordingFormat {
 public:
  /// Bumped when a reader of the old format would read the new one wrongly.
  static constexpr int kFormat = 1;
  /// The header line's marker, telling a recording from any other JSON lines file.
  static constexpr const char* kMarker = "rolled-treats recording";

  /// Lines are written with their keys in this order, the frame first.
  using Line = nlohmann::ordered_json;

  static Line headerJson(const RecordingHeader& h);
  /// The header a line holds; nullopt with `error` set when it is not one this game reads.
  static std::optional<RecordingHeader> header(const nlohmann::json& j, std::string& error);

  /// The deepest nesting of arrays and objects a recording's line may have: the recorder writes four.
  static constexpr int kMostNesting = 32;

  /// Whether a recording keeps (and a replay redoes) the driver command of that name: those that
  /// change the game other than by input. No other, whatever a file says: a replay only plays.
  static bool keepsCommand(std::string_view name);
  /// The driver command as a recording keeps it: its plain arguments (the kept commands take no
  /// others), so what is written is never nested deeper than a replay reads.
  static Line commandJson(const nlohmann::json& cmd);

  static Line eventJson(const InputEvent& e);
  /// The input change an event line holds, if it is one.
  static std::optional<InputEvent> event(const nlohmann::json& j);

  /// The kind of a scene change in the stream of console lines (whose kinds are their levels).
  static constexpr const char* kSceneLine = "scene";

  /// Names the engine's new photos from the header's clock and the run's own time, not the wall clock.
  static void followClock(Engine& engine, const RecordingHeader& h);

  /// Whether a console line is the autoplay player's own ("Autoplay: ..."): the player is a source of
  /// input, which a replay takes from the recording instead, so its lines are not kept.
  static bool isPlayerLine(std::string_view text) { return text.starts_with("Autoplay: "); }
  /// Whether a console line tells of the machine's own hardware ("Vibration: ...", a haptic device that
  /// failed), which a replay on another machine, or headless, cannot tell again: not kept either.
  static bool isMachineLine(std::string_view text) { return text.starts_with("Vibration: "); }

  /// A float as the double of the shortest decimal that reads back as exactly that float.
  static double number(float f);
  /// A digest as 16 hex digits.
  static std::string hex(uint64_t h);
};

}  // namespace eng
