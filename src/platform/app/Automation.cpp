#include "platform/app/Automation.h"

#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/Engine.h"
#include "platform/app/App.h"
#include "platform/app/StopSignals.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphic.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Globals.h"
#include "platform/ui/Button.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"

namespace eng {

using nlohmann::json;

namespace {

// Thrown by a command that cannot be carried out; becomes its error line.
struct CommandError {
  std::string message;
};

json vec(Vec2 v) { return json::array({v.x, v.y}); }

json colorJson(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

bool inUi(const GameObject& o) { return o.getInParent<UICanvas>() != nullptr; }

json globalJson(const Globals::Value& v) {
  return std::visit([](auto&& x) { return json(x); }, v);
}

const json& field(const json& cmd, const char* name) {
  if (!cmd.contains(name)) throw CommandError{std::string("missing \"") + name + "\""};
  return cmd[name];
}

std::string str(const json& cmd, const char* name) {
  const json& v = field(cmd, name);
  if (!v.is_string()) throw CommandError{std::string("\"") + name + "\" should be a string"};
  return v.get<std::string>();
}

double num(const json& cmd, const char* name) {
  const json& v = field(cmd, name);
  if (!v.is_number()) throw CommandError{std::string("\"") + name + "\" should be a number"};
  const double d = v.get<double>();
  if (!std::isfinite(d)) throw CommandError{std::string("\"") + name + "\" should be finite"};
  return d;
}

Vec2 point(const json& cmd, const char* name) {
  const json& v = field(cmd, name);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw CommandError{std::string("\"") + name + "\" should be [x, y]"};
  return {v[0].get<float>(), v[1].get<float>()};
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

long peakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

nlohmann::json Automation::statsJson() {
  const auto& st = app_.stats();
  return json{{"startupMs", st.startupMs},
              {"frames", st.logicMs.size()},
              {"logicMedianMs", percentile(st.logicMs, 0.5)},
              {"logicP99Ms", percentile(st.logicMs, 0.99)},
              {"drawnFrames", st.drawMs.size()},
              {"drawMedianMs", percentile(st.drawMs, 0.5)},
              {"drawP99Ms", percentile(st.drawMs, 0.99)},
              {"peakRssMb", peakRssKb() / 1024.0},
              {"renderer", app_.renderer().driverName()},
              {"rasterised", app_.engine().sprites.rasterisedCount()}};
}

Automation::Automation(App& app) : app_(app) {
  setLogSink([this](LogLevel level, std::string_view text) {
    logs_.push_back({levelName(level), std::string(text)});
    if (logs_.size() > 10000) logs_.pop_front();
    print("\"log\":" + json{{"level", levelName(level)}, {"text", std::string(text)}}.dump());
  });
}

Automation::~Automation() { setLogSink({}); }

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
  for (int i = 0; i < n && !quit_; ++i) {
    app_.frame(kFrame, false);
    if (app_.engine().device.quitRequested() || StopSignals::caught()) quit_ = true;
  }
}

Vec2 Automation::screenOf(const GameObject& o) const {
  Engine& e = app_.engine();
  if (inUi(o)) return UICanvas::uiToScreen(e.screenSize(), o.position());
  Camera* cam = e.mainCamera();
  if (!cam) throw CommandError{"the scene has no camera"};
  return cam->worldToScreen(o.position());
}

void Automation::tapScreen(Vec2 px) {
  Input& in = app_.engine().input;
  in.pointerMove(px);
  in.pointerDown(px);
  frames(1);
  in.pointerUp(px);
  frames(1);
}

void Automation::attach() {
  app_.engine().serviceLog.setListener([this](const ServiceCall& c) {
    print("\"service\":" + json{{"service", c.service}, {"call", c.call}, {"args", c.args}}.dump());
  });
}

int Automation::run(std::istream& in) {
  std::string line;
  int lineNo = 0;
  while (!quit_ && !StopSignals::caught() && std::getline(in, line)) {
    ++lineNo;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (!execute(line, lineNo)) break;
  }
  app_.engine().store.flush();
  return 0;
}

bool Automation::execute(const std::string& line, int lineNo) {
  Engine& e = app_.engine();
  auto reply = [&](const json& result) { print("\"reply\":" + result.dump() + ",\"line\":" + std::to_string(lineNo)); };
  auto fail = [&](const std::string& msg) { print("\"error\":" + json(msg).dump() + ",\"line\":" + std::to_string(lineNo)); };
  const json cmd = json::parse(line, nullptr, false);
  if (cmd.is_discarded() || !cmd.is_object()) {
    fail("line " + std::to_string(lineNo) + " is not a JSON object");
    return true;
  }
  if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) {
    fail("missing \"cmd\"");
    return true;
  }
  const std::string name = cmd["cmd"].get<std::string>();
  auto find = [&](const std::string& path) -> GameObject& {
    GameObject* o = e.world.find(path);
    if (!o) throw CommandError{"no object \"" + path + "\""};
    return *o;
  };
  try {
    if (name == "wait") {
      if (cmd.contains("frames")) {
        const double n = num(cmd, "frames");
        if (n < 0 || n > 1e7) throw CommandError{"\"frames\" out of range"};
        frames(static_cast<int>(n));
      } else {
        const double s = num(cmd, "seconds");
        if (s < 0 || s > 1e5) throw CommandError{"\"seconds\" out of range"};
        frames(static_cast<int>(std::lround(s * 60.0)));
      }
      reply(true);
    } else if (name == "wait_until") {
      const double timeout = cmd.contains("timeout") ? num(cmd, "timeout") : 10.0;
      std::function<bool()> done;
      std::string what;
      if (cmd.contains("scene")) {
        const std::string s = str(cmd, "scene");
        what = "scene \"" + s + "\"";
        done = [&e, s] { return e.scenes.activeScene() == s; };
      } else if (cmd.contains("log")) {
        const std::string text = str(cmd, "log");
        what = "log \"" + text + "\"";
        done = [this, text] {
          for (auto it = logs_.begin(); it != logs_.end(); ++it)
            if (it->text.find(text) != std::string::npos) {
              logs_.erase(logs_.begin(), it + 1);
              return true;
            }
          return false;
        };
      } else if (cmd.contains("object")) {
        const std::string path = str(cmd, "object");
        const bool want = cmd.contains("active") ? cmd["active"].get<bool>() : true;
        what = "object \"" + path + "\" active " + (want ? "true" : "false");
        done = [&e, path, want] {
          GameObject* o = e.world.find(path);
          return (o && o->activeInHierarchy()) == want;
        };
      } else {
        throw CommandError{"wait_until needs \"scene\", \"log\" or \"object\""};
      }
      const int limit = static_cast<int>(std::lround(std::max(0.0, timeout) * 60.0));
      int n = 0;
      while (!done() && n < limit && !quit_) {
        frames(1);
        ++n;
      }
      if (!done()) throw CommandError{"timeout after " + std::to_string(timeout) + " s waiting for " + what};
      reply(true);
    } else if (name == "click") {
      const std::string handler = str(cmd, "handler");
      const int arg = cmd.contains("arg") ? static_cast<int>(num(cmd, "arg")) : 0;
      Button* chosen = nullptr;
      e.world.forEach([&](GameObject& o) {
        if (auto* b = o.get<Button>(); b && b->isActiveAndEnabled() && b->handlerName() == handler &&
                                       b->argument() == arg && (!chosen || (!chosen->interactable() && b->interactable())))
          chosen = b;
      });
      if (!chosen) throw CommandError{"no active button bound to " + handler + "(" + std::to_string(arg) + ")"};
      tapScreen(screenOf(chosen->gameObject()));
      reply(true);
    } else if (name == "tap") {
      if (cmd.contains("object")) tapScreen(screenOf(find(str(cmd, "object"))));
      else {
        Camera* cam = e.mainCamera();
        if (!cam) throw CommandError{"the scene has no camera"};
        tapScreen(cam->worldToScreen(point(cmd, "world")));
      }
      reply(true);
    } else if (name == "press" || name == "move") {
      Camera* cam = e.mainCamera();
      if (!cam) throw CommandError{"the scene has no camera"};
      const Vec2 px = cam->worldToScreen(point(cmd, "world"));
      e.input.pointerMove(px);
      if (name == "press") e.input.pointerDown(px);
      frames(1);
      reply(true);
    } else if (name == "touch") {
      Camera* cam = e.mainCamera();
      if (!cam) throw CommandError{"the scene has no camera"};
      const int finger = static_cast<int>(num(cmd, "finger"));
      if (finger < 0 || finger > 63) throw CommandError{"finger must be 0..63"};
      const std::string phase = str(cmd, "phase");
      const Vec2 px = cam->worldToScreen(point(cmd, "world"));
      // Finger 0 also drives the primary pointer, as the first finger does on a device.
      if (phase == "began") {
        e.input.fingerDown(finger, px);
        if (finger == 0) e.input.pointerMove(px), e.input.pointerDown(px);
      } else if (phase == "moved") {
        e.input.fingerMove(finger, px);
        if (finger == 0) e.input.pointerMove(px);
      } else if (phase == "ended") {
        e.input.fingerUp(finger, px);
        if (finger == 0) e.input.pointerUp(px);
      } else {
        throw CommandError{"phase must be began, moved or ended"};
      }
      frames(1);
      reply(true);
    } else if (name == "release") {
      e.input.pointerUp(e.input.pointerPosition());
      frames(1);
      reply(true);
    } else if (name == "drag") {
      GameObject& o = find(str(cmd, "object"));
      Camera* cam = e.mainCamera();
      if (!cam) throw CommandError{"the scene has no camera"};
      const Vec2 from = o.position();
      const Vec2 to = point(cmd, "to");
      const double secs = cmd.contains("seconds") ? num(cmd, "seconds") : 0.5;
      const int n = std::max(1, static_cast<int>(std::lround(secs * 60.0)));
      const Vec2 start = screenOf(o);
      e.input.pointerMove(start);
      e.input.pointerDown(start);
      frames(1);
      for (int i = 1; i <= n && !quit_; ++i) {
        e.input.pointerMove(cam->worldToScreen(lerp(from, to, static_cast<float>(i) / n)));
        frames(1);
      }
      e.input.pointerUp(cam->worldToScreen(to));
      frames(1);
      reply(true);
    } else if (name == "key") {
      if (str(cmd, "key") != "back") throw CommandError{"only the key \"back\" exists"};
      e.input.backKey(true);
      frames(1);
      e.input.backKey(false);
      frames(1);
      reply(true);
    } else if (name == "load") {
      const std::string s = str(cmd, "scene");
      if (!e.scenes.exists(s)) throw CommandError{"no scene \"" + s + "\""};
      e.scenes.load(s);
      frames(1);
      reply(true);
    } else if (name == "global") {
      const std::string g = str(cmd, "name");
      if (g == "timeScale") {
        if (cmd.contains("float") || cmd.contains("int"))
          e.time.timeScale = static_cast<float>(num(cmd, cmd.contains("float") ? "float" : "int"));
        reply(e.time.timeScale);
        return true;
      }
      Globals::Value v;
      if (!Globals::get(g, v)) throw CommandError{"no global \"" + g + "\""};
      if (cmd.contains("int") || cmd.contains("float") || cmd.contains("bool") || cmd.contains("string")) {
        Globals::Value nv;
        if (cmd.contains("int")) {
          if (!cmd["int"].is_number_integer()) throw CommandError{"\"int\" should be a whole number"};
          nv = cmd["int"].get<int>();
        } else if (cmd.contains("float")) {
          nv = static_cast<float>(num(cmd, "float"));
        } else if (cmd.contains("bool")) {
          if (!cmd["bool"].is_boolean()) throw CommandError{"\"bool\" should be true or false"};
          nv = cmd["bool"].get<bool>();
        } else {
          nv = str(cmd, "string");
        }
        if (!Globals::set(g, nv)) throw CommandError{"global \"" + g + "\" has another type"};
        Globals::get(g, v);
      }
      reply(globalJson(v));
    } else if (name == "scene") {
      reply(e.scenes.activeScene());
    } else if (name == "find") {
      json out = json::array();
      if (cmd.contains("name"))
        for (GameObject* o : e.world.findAllByName(str(cmd, "name"))) out.push_back(o->path());
      else
        for (GameObject* o : e.world.findAllByTag(str(cmd, "tag"))) out.push_back(o->path());
      reply(out);
    } else if (name == "query") {
      GameObject& o = find(str(cmd, "object"));
      json q{{"name", o.name()},
             {"path", o.path()},
             {"tag", o.tag()},
             {"active", o.activeSelf()},
             {"activeInHierarchy", o.activeInHierarchy()},
             {"parent", o.parent() ? json(o.parent()->name()) : json(nullptr)},
             {"position", vec(o.position())},
             {"localPosition", vec(o.localPosition())},
             {"rotation", o.rotation()},
             {"localRotation", o.localRotation()},
             {"scale", vec(o.localScale())},
             {"lossyScale", vec(o.lossyScale())},
             {"ui", inUi(o)}};
      json kids = json::array();
      for (GameObject* k : o.children()) kids.push_back(k->name());
      q["children"] = kids;
      json types = json::array();
      for (auto& c : o.components())
        if (!c->removed()) types.push_back(std::string(c->type()));
      q["components"] = types;
      if (auto* g = o.get<Graphic>()) {
        q["color"] = colorJson(g->color());
        q["sortingOrder"] = g->sortingOrder();
      }
      if (auto* sr = o.get<SpriteRenderer>()) q["sprite"] = sr->sprite() ? json(sr->sprite()->path) : json(nullptr);
      if (auto* im = o.get<UIImage>()) {
        q["sprite"] = im->sprite() ? json(im->sprite()->path) : json(nullptr);
        q["fillAmount"] = im->fillAmount();
      }
      if (auto* b = o.get<Button>()) {
        q["interactable"] = b->interactable();
        q["buttonEnabled"] = b->enabled();
      }
      if (auto* cam = o.get<Camera>()) q["orthographicSize"] = cam->orthographicSize();
      for (auto& c : o.components())
        if (auto clip = c->currentClip(); !clip.empty()) q["clip"] = clip;
      reply(q);
    } else if (name == "pref") {
      if (cmd.contains("get")) {
        const std::string k = str(cmd, "get");
        if (cmd.value("type", "") == "float") reply(e.store.getFloat(k));
        else reply(json{{"int", e.store.getInt(k)}, {"float", e.store.getFloat(k)}});
      } else {
        const std::string k = str(cmd, "set");
        if (cmd.contains("int")) {
          if (!cmd["int"].is_number_integer()) throw CommandError{"\"int\" should be a whole number"};
          e.store.setInt(k, cmd["int"].get<int>());
        } else {
          e.store.setFloat(k, static_cast<float>(num(cmd, "float")));
        }
        reply(true);
      }
    } else if (name == "screenshot") {
      const std::string path = str(cmd, "path");
      app_.draw();
      if (!app_.renderer().screenshot(path)) throw CommandError{"could not write " + path};
      reply(true);
    } else if (name == "stats") {
      reply(statsJson());
      if (cmd.value("reset", false)) {
        app_.stats().logicMs.clear();
        app_.stats().drawMs.clear();
      }
    } else if (name == "network") {
      if (!field(cmd, "online").is_boolean()) throw CommandError{"\"online\" should be true or false"};
      e.device.forceReachability(false, cmd["online"].get<bool>());
      reply(true);
    } else if (name == "quit") {
      reply(true);
      quit_ = true;
      return false;
    } else {
      throw CommandError{"unknown command \"" + name + "\""};
    }
  } catch (const CommandError& err) {
    fail(err.message);
  } catch (const nlohmann::json::exception& err) {
    fail(std::string("malformed command: ") + err.what());
  }
  return !quit_;
}

}  // namespace eng
