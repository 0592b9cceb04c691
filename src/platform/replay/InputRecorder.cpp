#include "platform/replay/InputRecorder.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/replay/ScreenDigest.h"

namespace eng {

using Line = RecordingFormat::Line;

InputRecorder::InputRecorder(std::filesystem::path file) : file_(std::move(file)), out_(file_, std::ios::trunc) {
  if (!out_) logError("Record: cannot write " + file_.string() + "; the run goes on unrecorded");
}

InputRecorder::~InputRecorder() {
  if (!engine_) return;
  engine_->input.setListener({});
  setLogObserver({});
}

void InputRecorder::start(Engine& engine, const RecordingHeader& header) {
  if (!out_) return;
  engine_ = &engine;
  header_ = header;
  write(RecordingFormat::headerJson(header));
  RecordingFormat::followClock(engine, header);
  engine.input.setListener([this](const InputEvent& e) { pending_.push_back(RecordingFormat::eventJson(e)); });
  setLogObserver([this](LogLevel level, std::string_view text) {
    if (RecordingFormat::isPlayerLine(text) || RecordingFormat::isMachineLine(text)) return;
    stream(levelName(level), text,
           Line{{"frame", engine_->frame()}, {"log", levelName(level)}, {"text", std::string(text)}});
  });
}

void InputRecorder::stream(const std::string& kind, std::string_view text, Line line) {
  ++lines_;
  digest_ = fnv1a(fnv1a(digest_, kind), text);
  write(line);
}

void InputRecorder::sceneLine() {
  const std::string& now = engine_->scenes.activeScene();
  if (now == scene_) return;
  scene_ = now;
  stream(RecordingFormat::kSceneLine, now, Line{{"frame", engine_->frame()}, {"scene", now}});
}

void InputRecorder::note(Line event) {
  if (engine_) pending_.push_back(std::move(event));
}

void InputRecorder::beginFrame(float dt) {
  if (!engine_) return;
  sceneLine();
  // A window resized since the last frame: the frame sees the new size first.
  if (const Vec2 size = engine_->screenSize(); size != header_.size) {
    header_.size = size;
    pending_.insert(pending_.begin(), Line{{"size", Line::array({std::lround(size.x), std::lround(size.y)})}});
  }
  if (pending_.empty() && dt == header_.dt) return;
  write(Line{{"frame", engine_->frame() + 1}, {"dt", RecordingFormat::number(dt)}, {"events", std::move(pending_)}});
  pending_.clear();
}

void InputRecorder::finish(const std::string& renderer) {
  if (!engine_) return;
  sceneLine();
  setLogObserver({});
  engine_->input.setListener({});
  write(Line{{"end", engine_->frame()},
             {"scene", engine_->scenes.activeScene()},
             {"lines", lines_},
             {"digest", RecordingFormat::hex(digest_)},
             {"screen", ScreenDigest::of(*engine_)},
             {"renderer", renderer}});
  engine_ = nullptr;
}

void InputRecorder::write(const Line& line) {
  out_ << line.dump(-1, ' ', false, Line::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace eng
