#include "platform/replay/ReplayPlayer.h"

#include <unistd.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/EventTranslation.h"
#include "platform/replay/ReplayHost.h"
#include "platform/replay/ScreenDigest.h"

namespace eng {

using nlohmann::json;

namespace {

std::string shown(const std::string& level, const std::string& text) {
  if (level == RecordingFormat::kSceneLine) return "the scene " + text;
  return "\"" + text + "\" (" + level + ")";
}

}  // namespace

ReplayPlayer::ReplayPlayer(std::filesystem::path file, ReplayFile recording)
    : name_(std::move(file)), file_(std::move(recording)) {}

ReplayPlayer::~ReplayPlayer() {
  if (listening_) setLogObserver({});
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

std::filesystem::path ReplayPlayer::stateFolder() {
  std::error_code ec;
  std::string dir = (std::filesystem::temp_directory_path(ec) / "rolled-treats-replay-XXXXXX").string();
  if (!mkdtemp(dir.data())) return {};
  folder_ = dir;
  SettingsStore store(folder_ / "settings.json");
  for (const auto& [k, v] : file_.header.ints) store.setInt(k, v);
  for (const auto& [k, v] : file_.header.floats) store.setFloat(k, v);
  return folder_;
}

void ReplayPlayer::start(Engine& engine) {
  engine_ = &engine;
  RecordingFormat::followClock(engine, file_.header);
  listening_ = true;
  setLogObserver([this](LogLevel level, std::string_view text) { heard(levelName(level), std::string(text)); });
}

void ReplayPlayer::heard(const std::string& level, const std::string& said) {
  if (!listening_) return;
  // Files of the replay's own folder are named as the recording named them in its data folder.
  std::string text = said;
  const std::string mine = folder_.string();
  if (!mine.empty())
    for (size_t at = text.find(mine); at != std::string::npos; at = text.find(mine, at + file_.header.dataFolder.size()))
      text.replace(at, mine.size(), file_.header.dataFolder);
  const uint64_t frame = engine_->frame();
  if (nextLine_ >= file_.lines.size()) {
    // A recording cut short by a crash says nothing of what came after its last line.
    if (file_.end) part(frame, file_.end->fileLine, "no more lines", shown(level, text));
    return;
  }
  const ReplayFile::Line& want = file_.lines[nextLine_];
  if (want.frame != frame || want.level != level || want.text != text) {
    part(std::min(frame, want.frame), want.fileLine, shown(want.level, want.text) + " at frame " + std::to_string(want.frame),
         shown(level, text) + " at frame " + std::to_string(frame));
    return;
  }
  ++nextLine_;
}

void ReplayPlayer::part(uint64_t frame, int fileLine, const std::string& expected, const std::string& got) {
  parted_ = true;
  // The replay's own line is not one of the run's.
  listening_ = false;
  logError("Replay: parted at frame " + std::to_string(frame) + ", at line " + std::to_string(fileLine) + " of " +
           name_.string() + ": expected " + expected + ", got " + got);
}

void ReplayPlayer::apply(ReplayHost& host, const json& e) {
  if (const auto input = RecordingFormat::event(e)) return EventTranslation::apply(*input, engine_->input);
  if (e.contains("size")) return engine_->setScreenSize({e["size"][0].get<float>(), e["size"][1].get<float>()});
  if (e.contains("draw")) return host.draw();
  const json& cmd = e["cmd"];
  // A load runs no frame of its own here: the recorded frames follow.
  if (cmd["cmd"] == "load") return engine_->scenes.load(cmd.value("scene", std::string()));
  // No driver command comes before the first frame, the only one run without the driver.
  std::string error;
  if (driving_ && !host.perform(cmd, error))
    part(engine_->frame() + 1, file_.frames.at(engine_->frame() + 1).fileLine, "the command " + cmd.dump() + " carried out", "the error " + error);
}

void ReplayPlayer::beforeFrame(ReplayHost& host) {
  if (parted_) return;
  if (auto it = file_.frames.find(engine_->frame() + 1); it != file_.frames.end())
    for (const json& e : it->second.events) apply(host, e);
  sceneLine();
}

void ReplayPlayer::sceneLine() {
  const std::string& now = engine_->scenes.activeScene();
  if (now == scene_ || !listening_) return;
  scene_ = now;
  heard(RecordingFormat::kSceneLine, now);
}

int ReplayPlayer::run(ReplayHost& host) {
  driving_ = true;
  const uint64_t last = file_.end ? file_.end->frame : file_.lastFrame;
  while (!parted_ && engine_->frame() < last && !engine_->device.quitRequested() && !host.stopping()) {
    const auto it = file_.frames.find(engine_->frame() + 1);
    host.runFrame(it != file_.frames.end() ? it->second.dt : file_.header.dt);
  }
  if (!parted_ && !host.stopping()) checkEnd(host);
  listening_ = false;
  setLogObserver({});
  if (parted_) return kParted;
  logInfo("Replay: " + name_.string() + " played to frame " + std::to_string(engine_->frame()) + " as recorded (" +
          std::to_string(nextLine_) + " console lines and scene changes)");
  return 0;
}

void ReplayPlayer::checkEnd(ReplayHost& host) {
  sceneLine();
  if (parted_) return;
  const uint64_t frame = engine_->frame();
  if (nextLine_ < file_.lines.size()) {
    const ReplayFile::Line& want = file_.lines[nextLine_];
    return part(frame, want.fileLine, shown(want.level, want.text) + " at frame " + std::to_string(want.frame),
                "the run's end at frame " + std::to_string(frame));
  }
  if (!file_.end) return;
  const ReplayFile::End& end = *file_.end;
  if (frame != end.frame)
    return part(frame, end.fileLine, "the end at frame " + std::to_string(end.frame), "the game quitting at frame " + std::to_string(frame));
  if (engine_->scenes.activeScene() != end.scene)
    return part(frame, end.fileLine, "the scene " + end.scene + " at the end", "the scene " + engine_->scenes.activeScene());
  // A screen drawn by another renderer, or resized on the way, differs in its pixels alone.
  if (end.screen.empty() || end.renderer != host.rendererName() || engine_->screenSize() != file_.header.size)
    return;
  if (const std::string screen = ScreenDigest::of(*engine_); screen != end.screen)
    part(frame, end.fileLine, "the final screen " + end.screen, "the screen " + screen);
}

}  // namespace eng
