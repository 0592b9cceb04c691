#include "platform/app/Automation.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "platform/Engine.h"
#include "platform/app/App.h"
#include "platform/app/AutoPlayer.h"
#include "platform/app/MonkeyCommand.h"
#include "platform/app/ObjectPaths.h"
#include "platform/app/PointerCommands.h"
#include "platform/app/StateCommands.h"
#include "platform/app/StopSignals.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/replay/InputRecorder.h"

namespace eng {

using nlohmann::json;

namespace {

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

double longest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

long peakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Resident memory now (peakRssKb is the most it ever was), from /proc; 0 where there is none.
double rssMb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0.0;
  long pages = 0, resident = 0;
  const bool ok = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
  std::fclose(f);
  return ok ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

// Text that is not UTF-8 (a console line quoting a damaged file) is printed
// with replacement characters rather than stopping the run.
std::string dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Frames a wait of `seconds` runs (60 a second, rounded).
int framesOf(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }

}  // namespace

Automation::Automation(App& app)
    : app_(app),
      pointer_(std::make_unique<PointerCommands>(*this)),
      state_(std::make_unique<StateCommands>(*this)),
      monkey_(std::make_unique<MonkeyCommand>(*this, *pointer_)) {
  setLogSink([this](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) ++errorLines_;
    logs_.push_back({levelName(level), std::string(text)});
    if (logs_.size() > 10000) logs_.pop_front();
    print("\"log\":" + dumped(json{{"level", levelName(level)}, {"text", std::string(text)}}));
  });
  addCommands();
}

Automation::~Automation() {
  setLogSink({});
  // The engine outlives the driver: its listeners must not call into a driver that is gone.
  if (app_.ready()) {
    app_.engine().serviceLog.setListener({});
    app_.engine().audio.setListener({});
  }
}

Engine& Automation::engine() { return app_.engine(); }

void Automation::addCommands() {
  commands_["wait"] = commandOf(this, &Automation::wait);
  commands_["wait_until"] = commandOf(this, &Automation::waitUntil);
  commands_["load"] = commandOf(this, &Automation::load);
  commands_["screenshot"] = commandOf(this, &Automation::screenshot);
  commands_["stats"] = commandOf(this, &Automation::stats);
  commands_["network"] = commandOf(this, &Automation::network);
  commands_["autoplay"] = commandOf(this, &Automation::autoplay);
  commands_["app"] = commandOf(this, &Automation::app);
  commands_["resize"] = commandOf(this, &Automation::resize);
  commands_["quit"] = [this](const CommandArgs&) {
    quit_ = true;
    return json(true);
  };
  pointer_->addTo(commands_);
  state_->addTo(commands_);
  monkey_->addTo(commands_);
}

void Automation::print(const std::string& body) {
  uint64_t frame = 0;
  double time = 0.0;
  if (app_.ready()) {
    frame = app_.engine().frame();
    time = app_.engine().time.time;
  }
  std::printf("{\"frame\":%llu,\"time\":%.4f,%s}\n", static_cast<unsigned long long>(frame), time, body.c_str());
  std::fflush(stdout);
}

void Automation::frames(int n) {
  auto& st = app_.stats();
  // A held frame (its pictures being made) runs no game time and does not count.
  for (int i = 0; i < n && !quit_;) {
    const size_t logic = st.logicMs.size(), drawn = st.drawMs.size(), held = st.heldMs.size();
    const int loads = app_.engine().scenes.loadCount();
    if (app_.frame(kFrame, false)) ++i;
    const bool loaded = app_.engine().scenes.loadCount() != loads;
    if (st.logicMs.size() > logic) {
      const double ms = st.logicMs.back() + (st.drawMs.size() > drawn ? st.drawMs.back() : 0.0);
      if (ms > kSlowFrameMs) ++slowFrames_;
      // The frame that loads a scene and the one that first draws it belong to the switch.
      double& longestOfKind = loaded || afterLoad_ ? switchMaxMs_ : frameMaxMs_;
      longestOfKind = std::max(longestOfKind, ms);
    }
    // Held frames wait for a new scene's pictures: they belong to the switch.
    if (st.heldMs.size() > held) {
      if (st.heldMs.back() > kSlowFrameMs) ++slowFrames_;
      switchMaxMs_ = std::max(switchMaxMs_, st.heldMs.back());
      openStillMs_ += st.heldMs.back();
    } else if (st.logicMs.size() > logic) {
      openStillMs_ += st.logicMs.back() + (st.drawMs.size() > drawn ? st.drawMs.back() : 0.0);
    }
    openStillLoads_ = openStillLoads_ || loaded;
    // A load shows its scene only in the frame after it.
    if (!loaded && !app_.holding()) endStill();
    afterLoad_ = loaded;
    if (app_.engine().device.quitRequested() || StopSignals::caught() || app_.autoplayOver()) quit_ = true;
  }
}

void Automation::endStill() {
  if (openStillMs_ <= 0) return;
  if (stillMs_.size() < 1000000) stillMs_.push_back(openStillMs_);
  if (openStillLoads_) switchStillMaxMs_ = std::max(switchStillMaxMs_, openStillMs_);
  openStillMs_ = 0;
  openStillLoads_ = false;
}

void Automation::attach() {
  app_.engine().serviceLog.setListener([this](const ServiceCall& c) {
    print("\"service\":" + dumped(json{{"service", c.service}, {"call", c.call}, {"args", c.args}}));
  });
  app_.engine().audio.setListener([this](const AudioClip& clip, float volume) {
    print("\"sound\":" + dumped(json{{"clip", clip.name()}, {"volume", volume}}));
  });
}

int Automation::run(std::istream& in) {
  std::string line;
  int lineNo = 0;
  while (!quit_ && !StopSignals::caught() && std::getline(in, line)) {
    ++lineNo;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    execute(line, lineNo);
  }
  app_.engine().store.flush();
  return 0;
}

int Automation::playThrough() {
  while (!quit_ && !StopSignals::caught()) frames(1);
  app_.engine().store.flush();
  return 0;
}

void Automation::execute(const std::string& line, int lineNo) {
  const std::string where = ",\"line\":" + std::to_string(lineNo);
  // Every path out of here prints exactly one answer: the handler's value or one error.
  json answer;
  std::optional<std::string> error;
  const json cmd = json::parse(line, nullptr, false);
  if (cmd.is_discarded() || !cmd.is_object()) {
    error = "line " + std::to_string(lineNo) + " is not a JSON object";
  } else if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) {
    error = "missing \"cmd\"";
  } else {
    try {
      answer = perform(cmd);
      // Every load is kept by loadScene, the monkey's too.
      const std::string& name = cmd["cmd"].get_ref<const std::string&>();
      if (InputRecorder* r = app_.recorder(); r && name != "load" && RecordingFormat::keepsCommand(name))
        r->note(RecordingFormat::commandJson(cmd));
    } catch (const CommandError& err) {
      error = err.message;
    } catch (const nlohmann::json::exception& err) {
      error = std::string("malformed command: ") + err.what();
    } catch (const std::exception& err) {
      error = std::string("command failed: ") + err.what();
    }
  }
  if (error) print("\"error\":" + dumped(*error) + where);
  else print("\"reply\":" + dumped(answer) + where);
}

json Automation::perform(const json& cmd) {
  const std::string name = cmd.value("cmd", std::string());
  const auto it = commands_.find(name);
  if (it == commands_.end()) throw CommandError{"unknown command \"" + name + "\""};
  return it->second(CommandArgs(cmd));
}

void Automation::loadScene(const std::string& scene) {
  if (InputRecorder* r = app_.recorder()) r->note(RecordingFormat::commandJson({{"cmd", "load"}, {"scene", scene}}));
  engine().scenes.load(scene);
}

json Automation::wait(const CommandArgs& a) {
  if (a.has("frames")) frames(static_cast<int>(a.number("frames", 0, 1e7)));
  else frames(framesOf(a.number("seconds", 0, 1e5)));
  return true;
}

json Automation::waitUntil(const CommandArgs& a) {
  const double timeout = a.number("timeout", 0, 1e5, 10.0);
  Engine& e = engine();
  std::function<bool()> done;
  std::string what;
  if (a.has("scene")) {
    const std::string s = a.text("scene");
    what = "scene \"" + s + "\"";
    done = [&e, s] { return e.scenes.activeScene() == s; };
  } else if (a.has("log")) {
    const std::string text = a.text("log");
    what = "log \"" + text + "\"";
    done = [this, text] {
      for (auto it = logs_.begin(); it != logs_.end(); ++it)
        if (it->text.find(text) != std::string::npos) {
          logs_.erase(logs_.begin(), it + 1);
          return true;
        }
      return false;
    };
  } else if (a.has("object")) {
    const std::string path = a.text("object");
    const bool want = a.flag("active", true);
    what = "object \"" + path + "\" active " + (want ? "true" : "false");
    // Looked up afresh every frame: the object may come and go meanwhile.
    done = [&e, path, want] {
      GameObject* o = ObjectPaths::resolve(e.world, path);
      return (o && o->activeInHierarchy()) == want;
    };
  } else {
    throw CommandError{"wait_until needs \"scene\", \"log\" or \"object\""};
  }
  // Checked once before every frame and once after the last: a log check takes the line it matches.
  const int limit = framesOf(timeout);
  for (int n = 0;; ++n) {
    if (done()) return true;
    if (n == limit || quit_) break;
    frames(1);
  }
  throw CommandError{"timeout after " + std::to_string(timeout) + " s waiting for " + what};
}

json Automation::load(const CommandArgs& a) {
  const std::string s = a.text("scene");
  if (!engine().scenes.exists(s)) throw CommandError{"no scene \"" + s + "\""};
  loadScene(s);
  frames(1);
  return true;
}

json Automation::screenshot(const CommandArgs& a) {
  const std::string path = a.text("path");
  // Drawing may make pictures the frames after it find ready: a replay draws here too.
  if (InputRecorder* r = app_.recorder()) r->note({{"draw", true}});
  app_.draw();
  if (!app_.renderer().screenshot(path, engine().screenSize())) throw CommandError{"could not write " + path};
  return true;
}

json Automation::resize(const CommandArgs& a) {
  const Vec2 size = a.point("size");
  const Vec2 most = app_.renderer().outputSize();
  const bool whole = size.x == std::floor(size.x) && size.y == std::floor(size.y);
  if (!whole || size.x < 64 || size.y < 64 || size.x > 8192 || size.y > 8192)
    throw CommandError{"\"size\" should be [W,H], whole pixels, each 64 to 8192"};
  // The offscreen screen is made once, at the start: a window's resize is played within it.
  if (size.x > most.x || size.y > most.y)
    throw CommandError{"\"size\" should fit the " + std::to_string(std::lround(most.x)) + "x" +
                       std::to_string(std::lround(most.y)) + " screen the run started with"};
  engine().setScreenSize(size);
  app_.renderer().invalidate();
  frames(1);
  return json::array({size.x, size.y});
}

json Automation::stats(const CommandArgs& a) {
  const bool reset = a.flag("reset", false);  // read first: a bad value is the only answer
  const bool times = a.flag("times", false);
  auto& st = app_.stats();
  json out{{"startupMs", st.startupMs},
           {"frames", st.logicMs.size()},
           {"logicMedianMs", percentile(st.logicMs, 0.5)},
           {"logicP99Ms", percentile(st.logicMs, 0.99)},
           {"logicMaxMs", longest(st.logicMs)},
           {"drawnFrames", st.drawMs.size()},
           {"drawMedianMs", percentile(st.drawMs, 0.5)},
           {"drawP99Ms", percentile(st.drawMs, 0.99)},
           {"drawMaxMs", longest(st.drawMs)},
           {"unchangedFrames", app_.renderer().unchangedFrames() - unchangedAtReset_},
           {"partFrames", app_.renderer().partFrames() - partAtReset_},
           {"slowFrames", slowFrames_},
           {"frameMaxMs", frameMaxMs_},
           {"switchMaxMs", switchMaxMs_},
           {"peakRssMb", peakRssKb() / 1024.0},
           {"rssMb", rssMb()},
           {"renderer", app_.renderer().driverName()},
           {"rasterised", engine().sprites.rasterisedCount()},
           {"lateUploads", engine().sprites.lateUploadCount()},
           {"pictures", engine().sprites.heldCount()},
           {"picturesQueued", engine().sprites.queuedCount()},
           {"heldFrames", st.heldMs.size()},
           {"heldMaxMs", longest(st.heldMs)},
           {"pictureWaits", engine().sprites.waitCount() - waitsAtReset_},
           {"pictureMb", engine().sprites.heldBytes() / (1024.0 * 1024.0)},
           {"screenPictures", engine().sprites.heldCountOfAtLeast(static_cast<long long>(
                                  engine().screenSize().x * engine().screenSize().y / 2))},
           {"stillMaxMs", longest(stillMs_)},
           {"switchStillMaxMs", switchStillMaxMs_}};
  if (times) {
    // Hundredths of a millisecond: enough for a chart, and thousands of them fit a short line.
    json list = json::array();
    for (double ms : stillMs_) list.push_back(std::round(ms * 100.0) / 100.0);
    out["stillsMs"] = std::move(list);
  }
  if (reset) {
    st.logicMs.clear();
    st.drawMs.clear();
    slowFrames_ = 0;
    frameMaxMs_ = 0;
    switchMaxMs_ = 0;
    st.heldMs.clear();
    stillMs_.clear();
    switchStillMaxMs_ = 0;
    waitsAtReset_ = engine().sprites.waitCount();
    unchangedAtReset_ = app_.renderer().unchangedFrames();
    partAtReset_ = app_.renderer().partFrames();
  }
  return out;
}

json Automation::network(const CommandArgs& a) {
  if (!a.has("online")) throw CommandError{"missing \"online\""};
  engine().device.forceReachability(false, a.flag("online", true));
  return true;
}


json Automation::autoplay(const CommandArgs& a) {
  if (!a.flag("scene", false)) throw CommandError{"autoplay needs \"scene\":true"};
  const double timeout = a.number("timeout", 0, 1e5, 120.0);
  AutoPlayer* player = app_.autoPlayer();
  if (!player) throw CommandError{"this game has no autoplay player"};
  Engine& e = engine();
  const std::string from = e.scenes.activeScene();
  // The loading screen between two scenes is only the way there.
  auto arrived = [&e, &from] {
    const std::string& now = e.scenes.activeScene();
    return now != from && now != "LoadingScene";
  };
  const bool wasPlaying = app_.autoplaying();
  player->restart(true);
  app_.setAutoplaying(true);
  const int limit = framesOf(timeout);
  for (int n = 0; n < limit && !quit_ && !arrived() && player->stuckIn().empty(); ++n) frames(1);
  app_.setAutoplaying(wasPlaying);
  const std::string stuck = player->stuckIn();
  // Whatever the player held lifts; an endless run plays on from here.
  player->restart(false);
  if (arrived()) return true;
  if (!stuck.empty()) throw CommandError{"autoplay stuck in " + stuck};
  throw CommandError{"timeout after " + std::to_string(timeout) + " s: autoplay still in " + e.scenes.activeScene()};
}

json Automation::app(const CommandArgs& a) {
  // The events a device sends, pushed through SDL's queue and so through the same event filter.
  auto push = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  };
  if (a.has("event")) {
    if (a.has("state")) throw CommandError{"\"state\" and \"event\" go in commands of their own"};
    const std::string event = a.text("event");
    const Uint32 type = event == "lowMemory"      ? SDL_APP_LOWMEMORY
                        : event == "renderReset"  ? SDL_RENDER_DEVICE_RESET
                        : event == "targetsReset" ? SDL_RENDER_TARGETS_RESET
                                                  : 0;
    if (!type) throw CommandError{"\"event\" should be \"lowMemory\", \"renderReset\" or \"targetsReset\""};
    push(type);
    return event;
  }
  // Read only alone: beside "state" it was never read, and such a command stays as it was.
  if (a.has("locale") && !a.has("state")) {
    const std::string locale = a.text("locale");
    const bool plain = !locale.empty() && locale.size() <= 35 &&
                       std::all_of(locale.begin(), locale.end(), [](char c) {
                         return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
                       });
    if (!plain) throw CommandError{"\"locale\" should be a locale such as \"fr\" or \"pt-BR\""};
    // Told straight away: a headless run reads no SDL queue, only the event filter's news.
    app_.setDeviceLocales({locale});
    return locale;
  }
  const std::string state = a.text("state");
  if (state != "background" && state != "foreground")
    throw CommandError{"\"state\" should be \"background\" or \"foreground\""};
  const bool away = state == "background";
  for (const Uint32 type : {away ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_WILLENTERFOREGROUND,
                            away ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND})
    push(type);
  return state;
}

}  // namespace eng
