#include "platform/replay/ReplayFile.h"

#include <fstream>

#include "platform/scene/JsonValues.h"

namespace eng {

using nlohmann::json;

namespace {

bool isFrameNumber(const json& j) { return j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0); }

// About nineteen days of play at 60 frames a second: no recorded run comes near it, and a replay
// told to run up to a frame far past it would run for months.
constexpr uint64_t kLastFrame = 100'000'000;

// Why a driver command is not one a recording holds, or "".
std::string badCommand(const json& c) {
  if (!c.is_object() || !c.contains("cmd") || !c["cmd"].is_string()) return "\"cmd\" should be a driver command";
  const std::string& name = c["cmd"].get_ref<const std::string&>();
  if (!RecordingFormat::keepsCommand(name))
    return "the driver command " + json(name).dump(-1, ' ', false, json::error_handler_t::replace) +
           " is not one a recording holds (only pref, global, network, app and load)";
  for (const auto& [key, value] : c.items())
    if (value.is_structured()) return "the driver command's \"" + key + "\" should be a plain value";
  if (name == "load" && !(c.contains("scene") && c["scene"].is_string())) return "a load's \"scene\" should be a string";
  return "";
}

// Why an event of a frame line is not one a replay can redo, or "".
std::string badEvent(const json& e) {
  if (RecordingFormat::event(e)) return "";
  if (!e.is_object() || e.size() != 1) return "an event should be an object of one input change or action";
  if (e.contains("size")) {
    const json& s = e["size"];
    const auto side = [](const json& n) { return n.is_number() && n.get<double>() >= 1 && n.get<double>() <= 8192; };
    const bool ok = s.is_array() && s.size() == 2 && side(s[0]) && side(s[1]);
    return ok ? "" : "\"size\" should be [W,H] in pixels, each 1 to 8192";
  }
  if (e.contains("draw")) return e["draw"] == true ? "" : "\"draw\" should be true";
  if (e.contains("cmd")) return badCommand(e["cmd"]);
  return "unknown event " + e.dump();
}

}  // namespace

bool ReplayFile::read(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + " is a folder, not a recording";
    return false;
  }
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  return read(in, file.string(), error);
}

bool ReplayFile::read(std::istream& in, const std::string& name, std::string& error) {
  std::string text;
  int lineNo = 0;
  bool haveHeader = false;
  while (std::getline(in, text)) {
    ++lineNo;
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    const auto fail = [&](const std::string& why) {
      error = name + " line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    // Before parsing: copying or printing a value nested past all reason would recurse through it.
    bool tooDeep = false;
    const json j = json_values::parseNested(text, RecordingFormat::kMostNesting, tooDeep);
    if (tooDeep) return fail("nested deeper than " + std::to_string(RecordingFormat::kMostNesting));
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    if (!haveHeader) {
      std::string why;
      const auto h = RecordingFormat::header(j, why);
      if (!h) return fail(why);
      header = *h;
      haveHeader = true;
      continue;
    }
    if (end) return fail("a line after the trailer");
    if (const std::string why = take(j, lineNo); !why.empty()) return fail(why);
  }
  if (!haveHeader) {
    error = name + " line 1: an empty file, not a recording";
    return false;
  }
  return true;
}

std::string ReplayFile::take(const json& j, int fileLine) {
  const auto pastTheLast = [](uint64_t frame) {
    return "frame " + std::to_string(frame) + " is past the last a recording may have (" + std::to_string(kLastFrame) + ")";
  };
  if (j.contains("end")) {
    const json& n = j["end"];
    if (!isFrameNumber(n) || n.get<uint64_t>() < lastFrame) return "\"end\" should be the last frame's number";
    if (n.get<uint64_t>() > kLastFrame) return pastTheLast(n.get<uint64_t>());
    for (const char* key : {"scene", "digest", "screen", "renderer"})
      if (!j.contains(key) || !j[key].is_string()) return "the trailer's \"" + std::string(key) + "\" should be a string";
    if (!j.contains("lines") || !isFrameNumber(j["lines"])) return "the trailer's \"lines\" should be a whole number";
    if (j["lines"].get<uint64_t>() != lines.size())
      return "the trailer counts " + j["lines"].dump() + " console lines, the file holds " + std::to_string(lines.size());
    end = End{fileLine, n.get<uint64_t>(), j["scene"], j["lines"].get<uint64_t>(), j["digest"], j["screen"], j["renderer"]};
    return "";
  }
  if (!j.contains("frame") || !isFrameNumber(j["frame"])) return "\"frame\" should be a whole number from 0";
  const uint64_t frame = j["frame"].get<uint64_t>();
  if (frame > kLastFrame) return pastTheLast(frame);
  if (j.contains("scene")) {
    if (!j["scene"].is_string()) return "a scene line's \"scene\" should be the scene's name";
    if (frame < lastFrame) return "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame);
    lines.push_back({fileLine, frame, RecordingFormat::kSceneLine, j["scene"]});
    lastFrame = frame;
    return "";
  }
  if (j.contains("log")) {
    if (!j["log"].is_string() || !j.contains("text") || !j["text"].is_string())
      return "a console line should have \"log\" (its level) and \"text\"";
    if (frame < lastFrame) return "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame);
    lines.push_back({fileLine, frame, j["log"], j["text"]});
    lastFrame = frame;
    return "";
  }
  if (!j.contains("events") || !j["events"].is_array() || !j.contains("dt") || !j["dt"].is_number())
    return "a frame line should have \"dt\" and \"events\" (or be a console line or the trailer)";
  const float dt = j["dt"].get<float>();
  // 0: a frame in the background, where no time passes.
  if (!(dt >= 0 && dt <= 1)) return "\"dt\" should be a number of seconds from 0 to 1";
  // A frame's line is written before the frame runs, after every line of the frames before.
  if (frame <= lastFrame || frame == 0)
    return "frame " + std::to_string(frame) + " should come after frame " + std::to_string(lastFrame);
  for (const json& e : j["events"])
    if (const std::string why = badEvent(e); !why.empty()) return why;
  frames[frame] = {fileLine, dt, j["events"]};
  lastFrame = frame;
  return "";
}

}  // namespace eng
