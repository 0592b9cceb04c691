#include "platform/replay/RecordingFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/core/FloatText.h"

namespace eng {

using nlohmann::json;

namespace {

RecordingFormat::Line pointJson(Vec2 p) { return RecordingFormat::Line::array({RecordingFormat::number(p.x), RecordingFormat::number(p.y)}); }

std::optional<Vec2> pointOf(const json& j) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
  const Vec2 p{j[0].get<float>(), j[1].get<float>()};
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  return p;
}

// The names of the input changes in a recording, by kind.
struct KindName {
  InputEvent::Kind kind;
  const char* name;
  bool finger;
};
constexpr KindName kKinds[] = {
    {InputEvent::Kind::PointerDown, "press", false}, {InputEvent::Kind::PointerMove, "move", false},
    {InputEvent::Kind::PointerUp, "release", false}, {InputEvent::Kind::FingerDown, "began", true},
    {InputEvent::Kind::FingerMove, "moved", true},   {InputEvent::Kind::FingerUp, "ended", true},
};

}  // namespace

double RecordingFormat::number(float f) { return std::strtod(shortestFloatText(f).c_str(), nullptr); }

std::string RecordingFormat::hex(uint64_t h) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

RecordingFormat::Line RecordingFormat::headerJson(const RecordingHeader& h) {
  Line ints = Line::object(), floats = Line::object();
  for (const auto& [k, v] : h.ints) ints[k] = v;
  for (const auto& [k, v] : h.floats) floats[k] = number(v);
  Line line{{"recording", kMarker}, {"format", kFormat}, {"version", h.version}, {"seed", h.seed},
            {"size", Line::array({std::lround(h.size.x), std::lround(h.size.y)})}};
  const int* a = h.safeArea;
  if (a[0] || a[1] || a[2] || a[3]) line["safeArea"] = Line::array({a[0], a[1], a[2], a[3]});
  const Line rest{{"scene", h.scene},       {"splash", h.splash}, {"online", h.online},
                  {"dt", number(h.dt)},     {"clock", h.clock},   {"data", h.dataFolder},
                  {"settings", {{"ints", ints}, {"floats", floats}}}};
  for (const auto& [k, v] : rest.items()) line[k] = v;
  return line;
}

std::optional<RecordingHeader> RecordingFormat::header(const json& j, std::string& error) {
  if (!j.is_object() || j.value("recording", json()) != kMarker) {
    error = "not a recording (its first line has no \"recording\":\"" + std::string(kMarker) + "\")";
    return std::nullopt;
  }
  if (!j.contains("format") || !j["format"].is_number_integer() || j["format"].get<int>() != kFormat) {
    error = "recording format " + (j.contains("format") ? j["format"].dump() : std::string("missing")) +
            ", this game reads format " + std::to_string(kFormat);
    return std::nullopt;
  }
  RecordingHeader h;
  const auto want = [&](const char* key, bool ok, const char* what) {
    if (!ok && error.empty()) error = "\"" + std::string(key) + "\" should be " + what;
    return ok;
  };
  want("version", j.contains("version") && j["version"].is_string(), "a string");
  want("seed", j.contains("seed") && j["seed"].is_number_unsigned(), "a whole number");
  const auto size = pointOf(j.value("size", json()));
  want("size", size && size->x >= 64 && size->y >= 64 && size->x <= 8192 && size->y <= 8192,
       "[W,H], each 64 to 8192");
  const json& insets = j.value("safeArea", json::array({0, 0, 0, 0}));
  const bool insetsOk = insets.is_array() && insets.size() == 4 && std::all_of(insets.begin(), insets.end(), [](const json& v) {
    return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 8192;
  });
  want("safeArea", insetsOk, "[TOP,RIGHT,BOTTOM,LEFT], each 0 to 8192");
  want("scene", j.contains("scene") && j["scene"].is_string(), "a string");
  want("splash", j.contains("splash") && j["splash"].is_boolean(), "true or false");
  want("online", j.contains("online") && j["online"].is_boolean(), "true or false");
  want("dt", j.contains("dt") && j["dt"].is_number() && j["dt"].get<float>() > 0 && j["dt"].get<float>() <= 1,
       "a number of seconds above 0, at most 1");
  want("clock", j.contains("clock") && j["clock"].is_number_integer(), "a whole number of seconds");
  want("data", j.contains("data") && j["data"].is_string(), "a folder's path");
  const json& settings = j.value("settings", json());
  want("settings", settings.is_object() && settings.value("ints", json()).is_object() &&
                       settings.value("floats", json()).is_object(),
       "{\"ints\":{...},\"floats\":{...}}");
  if (!error.empty()) return std::nullopt;
  for (const auto& [k, v] : settings["ints"].items()) {
    const bool isInt = v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX) &&
                       v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
    if (!want("settings", isInt, "whole numbers of 32 bits under \"ints\"")) return std::nullopt;
    h.ints[k] = v.get<int>();
  }
  for (const auto& [k, v] : settings["floats"].items()) {
    if (!want("settings", v.is_number(), "numbers under \"floats\"")) return std::nullopt;
    h.floats[k] = v.get<float>();
  }
  h.version = j["version"];
  h.seed = j["seed"];
  h.size = *size;
  for (int i = 0; i < 4; ++i) h.safeArea[i] = insets[i].get<int>();
  h.scene = j["scene"];
  h.splash = j["splash"];
  h.online = j["online"];
  h.dt = j["dt"].get<float>();
  h.clock = j["clock"].get<int64_t>();
  h.dataFolder = j["data"];
  return h;
}

void RecordingFormat::followClock(Engine& engine, const RecordingHeader& h) {
  engine.photos.setClock([&engine, start = h.clock] { return static_cast<std::time_t>(start + engine.time.unscaledTime); });
}

bool RecordingFormat::keepsCommand(std::string_view name) {
  return name == "pref" || name == "global" || name == "network" || name == "app" || name == "load";
}

RecordingFormat::Line RecordingFormat::commandJson(const json& cmd) {
  Line kept = Line::object();
  for (const auto& [key, value] : cmd.items())
    if (!value.is_structured()) kept[key] = value;
  return Line{{"cmd", std::move(kept)}};
}

RecordingFormat::Line RecordingFormat::eventJson(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::BackDown || e.kind == InputEvent::Kind::BackUp)
    return Line{{"back", e.kind == InputEvent::Kind::BackDown ? "down" : "up"}};
  for (const KindName& k : kKinds) {
    if (k.kind != e.kind) continue;
    if (k.finger) return Line{{"finger", e.finger}, {k.name, pointJson(e.screen)}};
    return Line{{k.name, pointJson(e.screen)}};
  }
  return Line::object();
}

std::optional<InputEvent> RecordingFormat::event(const json& j) {
  if (!j.is_object()) return std::nullopt;
  if (j.size() == 1 && j.contains("back")) {
    if (j["back"] == "down") return InputEvent{InputEvent::Kind::BackDown, {}, 0};
    if (j["back"] == "up") return InputEvent{InputEvent::Kind::BackUp, {}, 0};
    return std::nullopt;
  }
  for (const KindName& k : kKinds) {
    if (!j.contains(k.name)) continue;
    const auto p = pointOf(j[k.name]);
    if (!p || j.size() != (k.finger ? 2u : 1u)) return std::nullopt;
    if (!k.finger) return InputEvent{k.kind, *p, 0};
    const json& f = j.value("finger", json());
    if (!f.is_number_integer() || f.get<int>() < 0 || f.get<int>() > 63) return std::nullopt;
    return InputEvent{k.kind, *p, f.get<int>()};
  }
  return std::nullopt;
}

}  // namespace eng
