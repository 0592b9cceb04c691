#include "platform/render/ParticleEffect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/core/Log.h"
#include "platform/scene/JsonValues.h"

namespace eng {

using nlohmann::json;

namespace {

constexpr int kMaxPool = 10000;

std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// One definition file being read: every message names the file and the field.
struct Reader {
  const std::string& file;
  const json& doc;

  void error(const std::string& field, const std::string& message) const {
    logError("Particle effect " + file + ": " + (field.empty() ? "" : "\"" + field + "\" ") + message);
  }

  void number(const char* key, float& out, float lo, float hi) const {
    if (!doc.contains(key)) return;
    float v = 0.0f;
    if (!json_values::toFloat(doc[key], v) || v < lo || v > hi)
      return error(key, "should be a number from " + num(lo) + " to " + num(hi));
    out = v;
  }

  void integer(const char* key, int& out, int lo, int hi) const {
    if (!doc.contains(key)) return;
    int v = 0;
    if (!json_values::toInt(doc[key], v) || v < lo || v > hi)
      return error(key, "should be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = v;
  }

  void flag(const char* key, bool& out) const {
    if (doc.contains(key) && !json_values::toBool(doc[key], out)) error(key, "should be true or false");
  }

  // A number, or [min, max].
  void range(const char* key, ParticleEffect::Range& out, float lo) const {
    if (!doc.contains(key)) return;
    const json& j = doc[key];
    ParticleEffect::Range r;
    bool ok = json_values::toFloat(j, r.min);
    if (ok) r.max = r.min;
    else ok = j.is_array() && j.size() == 2 && json_values::toFloat(j[0], r.min) && json_values::toFloat(j[1], r.max);
    if (!ok || r.min > r.max || r.min < lo)
      return error(key, "should be a number or [min, max] with min <= max, not below " + num(lo));
    out = r;
  }

  void curve(const char* key, std::vector<float>& out, float hi) const {
    if (!doc.contains(key)) return;
    const json& j = doc[key];
    std::vector<float> points;
    if (j.is_array())
      for (const auto& v : j) {
        float f = 0.0f;
        if (!json_values::toFloat(v, f) || f < 0.0f || f > hi) break;
        points.push_back(f);
      }
    if (!j.is_array() || j.empty() || points.size() != j.size())
      return error(key, "should be a non-empty array of numbers from 0 to " + num(hi));
    out = std::move(points);
  }

  void bursts(std::vector<ParticleEffect::Burst>& out, float duration) const {
    if (!doc.contains("bursts")) return;
    const json& j = doc["bursts"];
    if (!j.is_array()) return error("bursts", "should be an array of {\"time\", \"count\"}");
    for (size_t i = 0; i < j.size(); ++i) {
      ParticleEffect::Burst b;
      const json& e = j[i];
      if (!e.is_object() || !e.contains("time") || !json_values::toFloat(e["time"], b.time) || b.time < 0.0f ||
          b.time > duration || !e.contains("count") || !json_values::toInt(e["count"], b.count) || b.count < 0 ||
          e.size() != 2) {
        error("bursts", "entry " + std::to_string(i) + " should be {\"time\": 0..duration, \"count\": 0 or more}");
        continue;
      }
      out.push_back(b);
    }
  }

  void shape(ParticleEffect& e) const {
    if (!doc.contains("shape")) return;
    const json& j = doc["shape"];
    std::string type;
    if (!j.is_object() || !j.contains("type") || !json_values::toString(j["type"], type))
      return error("shape", "should be an object with a \"type\"");
    if (type == "point") e.shape = ParticleEffect::Shape::Point;
    else if (type == "circle") e.shape = ParticleEffect::Shape::Circle;
    else if (type == "cone") e.shape = ParticleEffect::Shape::Cone;
    else return error("shape", "type should be \"point\", \"circle\" or \"cone\"");
    for (auto& [k, v] : j.items()) {
      float f = 0.0f;
      const bool isNumber = json_values::toFloat(v, f);
      if (k == "direction" && isNumber) e.direction = f;
      else if (k == "angle" && isNumber && f >= 0.0f && f <= 180.0f) e.angle = f;
      else if (k == "radius" && isNumber && f >= 0.0f) e.radius = f;
      else if (k == "edge" && json_values::toBool(v, e.edge)) continue;
      else if (k != "type")
        error("shape", "\"" + k + "\" is unknown or bad (direction: degrees, angle: 0..180, radius: 0 or more, edge: "
                       "true or false)");
    }
  }

  void colors(std::vector<Color>& out) const {
    if (!doc.contains("colors")) return;
    const json& j = doc["colors"];
    if (!j.is_array()) return error("colors", "should be an array of \"#RRGGBB\" colours");
    for (size_t i = 0; i < j.size(); ++i) {
      Color c;
      if (json_values::toColor(j[i], c)) out.push_back(c);
      else error("colors", "entry " + std::to_string(i) + " should be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
    }
  }

  void sprites(std::vector<std::string>& out) const {
    if (!doc.contains("sprites")) return;
    const json& j = doc["sprites"];
    if (!j.is_array()) return error("sprites", "should be an array of sprite paths");
    for (size_t i = 0; i < j.size(); ++i) {
      std::string s;
      if (json_values::toString(j[i], s) && !s.empty()) out.push_back(s);
      else error("sprites", "entry " + std::to_string(i) + " should be a sprite path");
    }
  }
};

const std::set<std::string> kKeys = {
    "duration", "loop",     "startDelay", "rate",        "bursts",          "maxParticles",    "lifetime", "speed",
    "shape",    "gravity",  "drag",       "size",        "sizeOverLife",    "rotation",        "angularVelocity",
    "colors",   "alphaOverLife",          "sprites",     "space"};

}  // namespace

float ParticleEffect::curve(const std::vector<float>& points, float u) {
  if (points.empty()) return 1.0f;
  if (points.size() == 1 || u <= 0.0f) return points.front();
  if (u >= 1.0f) return points.back();
  const float x = u * static_cast<float>(points.size() - 1);
  const size_t i = static_cast<size_t>(x);
  return lerp(points[i], points[i + 1], x - static_cast<float>(i));
}

std::unique_ptr<ParticleEffect> ParticleEffect::parse(const std::string& text, const std::string& file) {
  const json doc = json::parse(text, nullptr, false);
  const Reader r{file, doc};
  if (doc.is_discarded() || !doc.is_object()) {
    r.error("", doc.is_discarded() ? "is not valid JSON" : "should be a JSON object");
    return nullptr;
  }
  for (auto& [k, v] : doc.items())
    if (!kKeys.count(k)) r.error(k, "is not a known key");
  auto e = std::make_unique<ParticleEffect>();
  r.number("duration", e->duration, 0.01f, 3600.0f);
  r.flag("loop", e->loop);
  r.number("startDelay", e->startDelay, 0.0f, 3600.0f);
  r.number("rate", e->rate, 0.0f, 10000.0f);
  r.bursts(e->bursts, e->duration);
  r.integer("maxParticles", e->maxParticles, 1, kMaxPool);
  r.range("lifetime", e->lifetime, 0.01f);
  r.range("speed", e->speed, 0.0f);
  r.shape(*e);
  r.number("gravity", e->gravity, -1000.0f, 1000.0f);
  r.number("drag", e->drag, 0.0f, 100.0f);
  r.range("size", e->size, 0.0f);
  r.curve("sizeOverLife", e->sizeOverLife, 100.0f);
  r.range("rotation", e->rotation, -36000.0f);
  r.range("angularVelocity", e->angularVelocity, -36000.0f);
  r.colors(e->colors);
  r.curve("alphaOverLife", e->alphaOverLife, 1.0f);
  r.sprites(e->sprites);
  if (doc.contains("space")) {
    std::string space;
    json_values::toString(doc["space"], space);
    if (space == "world" || space == "local") e->worldSpace = space == "world";
    else r.error("space", "should be \"world\" or \"local\"");
  }
  if (e->rate <= 0.0f && e->bursts.empty()) r.error("", "emits nothing: give it a \"rate\" or \"bursts\"");
  return e;
}

}  // namespace eng
