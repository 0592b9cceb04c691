#include "platform/motion/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/JsonValues.h"

namespace eng {

using nlohmann::json;

namespace {

const std::vector<std::pair<std::string, AnimationClip::Property>> kProperties = {
    {"localPosition.x", AnimationClip::Property::PositionX}, {"localPosition.y", AnimationClip::Property::PositionY},
    {"localRotation", AnimationClip::Property::Rotation},    {"localScale.x", AnimationClip::Property::ScaleX},
    {"localScale.y", AnimationClip::Property::ScaleY},       {"color.r", AnimationClip::Property::ColorR},
    {"color.g", AnimationClip::Property::ColorG},            {"color.b", AnimationClip::Property::ColorB},
    {"color.a", AnimationClip::Property::ColorA},            {"alpha", AnimationClip::Property::ColorA},
    {"fillAmount", AnimationClip::Property::FillAmount},     {"active", AnimationClip::Property::Active},
    {"sprite", AnimationClip::Property::Sprite},
};

// One clip file being read: every message names the file and where in it.
struct Reader {
  const std::string& file;

  /// Reports a problem; false, so a failing check can return it.
  bool error(const std::string& where, const std::string& message) const {
    logError("Animation clip " + file + ": " + (where.empty() ? "" : where + ": ") + message);
    return false;
  }

  void unknownKeys(const json& j, const std::set<std::string>& known, const std::string& where) const {
    for (auto& [k, v] : j.items())
      if (!known.count(k)) error(where, "unknown key \"" + k + "\"");
  }

  bool key(const json& j, const AnimationClip::Track& track, float length, const std::string& where,
           AnimationClip::Key& out) const {
    if (!j.is_object()) return error(where, "a key should be an object with \"time\" and \"value\"");
    unknownKeys(j, {"time", "value", "interp"}, where);
    if (!j.contains("time") || !json_values::toFloat(j["time"], out.time) || out.time < 0.0f || out.time > length)
      return error(where, "\"time\" should be a number from 0 to the clip's length");
    if (!track.keys.empty() && out.time < track.keys.back().time)
      return error(where, "keys should be in time order");
    if (!j.contains("value")) return error(where, "\"value\" is missing");
    const json& v = j["value"];
    if (track.property == AnimationClip::Property::Sprite) {
      if (!json_values::toString(v, out.sprite) || out.sprite.empty())
        return error(where, "\"value\" should be a sprite path");
    } else if (track.property == AnimationClip::Property::Active) {
      bool on = false;
      if (!json_values::toBool(v, on)) return error(where, "\"value\" should be true or false");
      out.value = on ? 1.0f : 0.0f;
    } else if (!json_values::toFloat(v, out.value)) {
      return error(where, "\"value\" should be a number");
    }
    std::string interp = "linear";
    if (j.contains("interp") && !json_values::toString(j["interp"], interp)) interp = "?";
    if (interp == "linear") out.interp = AnimationClip::Interp::Linear;
    else if (interp == "step") out.interp = AnimationClip::Interp::Step;
    else if (interp == "smooth") out.interp = AnimationClip::Interp::Smooth;
    else return error(where, "\"interp\" should be \"linear\", \"step\" or \"smooth\"");
    if (AnimationClip::isStep(track.property)) out.interp = AnimationClip::Interp::Step;
    return true;
  }

  bool track(const json& j, float length, const std::string& where, AnimationClip::Track& out) const {
    if (!j.is_object()) return error(where, "a track should be an object");
    unknownKeys(j, {"path", "property", "keys"}, where);
    if (j.contains("path") && !json_values::toString(j["path"], out.path))
      return error(where, "\"path\" should be a string");
    std::string prop;
    if (!j.contains("property") || !json_values::toString(j["property"], prop))
      return error(where, "\"property\" should be a string");
    auto it = std::find_if(kProperties.begin(), kProperties.end(), [&](const auto& p) { return p.first == prop; });
    if (it == kProperties.end()) return error(where, "unknown property \"" + prop + "\"");
    out.property = it->second;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
      return error(where, "\"keys\" should be a non-empty array");
    for (size_t k = 0; k < j["keys"].size(); ++k) {
      AnimationClip::Key key;
      if (this->key(j["keys"][k], out, length, where + " key " + std::to_string(k), key)) out.keys.push_back(key);
    }
    return !out.keys.empty();
  }

  bool event(const json& j, float length, const std::string& where, AnimationClip::Event& out) const {
    if (!j.is_object()) return error(where, "an event should be an object");
    unknownKeys(j, {"time", "handler", "arg"}, where);
    if (!j.contains("time") || !json_values::toFloat(j["time"], out.time) || out.time < 0.0f || out.time > length)
      return error(where, "\"time\" should be a number from 0 to the clip's length");
    if (!j.contains("handler") || !json_values::toString(j["handler"], out.handler) || out.handler.empty())
      return error(where, "\"handler\" should be a handler name");
    if (j.contains("arg") && !json_values::toInt(j["arg"], out.arg))
      return error(where, "\"arg\" should be an integer");
    return true;
  }
};

}  // namespace

size_t AnimationClip::Track::keyAt(float t) const {
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

float AnimationClip::Track::sample(float t) const {
  const size_t i = keyAt(t);
  const Key& a = keys[i];
  if (i + 1 >= keys.size() || t <= a.time || a.interp == Interp::Step) return a.value;
  const Key& b = keys[i + 1];
  float u = (t - a.time) / (b.time - a.time);
  if (a.interp == Interp::Smooth) u = u * u * (3.0f - 2.0f * u);
  return a.value + (b.value - a.value) * u;
}

std::unique_ptr<AnimationClip> AnimationClip::parse(const std::string& text, const std::string& file) {
  const Reader r{file};
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    r.error("", "not valid JSON");
    return nullptr;
  }
  if (!doc.is_object()) {
    r.error("", "a clip should be a JSON object");
    return nullptr;
  }
  r.unknownKeys(doc, {"length", "loop", "tracks", "events"}, "");
  auto clip = std::make_unique<AnimationClip>();
  if (!doc.contains("length") || !json_values::toFloat(doc["length"], clip->length) || clip->length <= 0.0f) {
    r.error("", "\"length\" should be a positive number of seconds");
    return nullptr;
  }
  if (doc.contains("loop") && !json_values::toBool(doc["loop"], clip->loop))
    r.error("", "\"loop\" should be true or false");
  if (doc.contains("tracks")) {
    if (!doc["tracks"].is_array()) r.error("", "\"tracks\" should be an array");
    else
      for (size_t i = 0; i < doc["tracks"].size(); ++i) {
        Track t;
        if (r.track(doc["tracks"][i], clip->length, "track " + std::to_string(i), t))
          clip->tracks.push_back(std::move(t));
      }
  }
  if (doc.contains("events")) {
    if (!doc["events"].is_array()) r.error("", "\"events\" should be an array");
    else
      for (size_t i = 0; i < doc["events"].size(); ++i) {
        Event e;
        if (r.event(doc["events"][i], clip->length, "event " + std::to_string(i), e))
          clip->events.push_back(std::move(e));
      }
  }
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  return clip;
}

}  // namespace eng
