#include "platform/scene/JsonValues.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace eng::json_values {

bool toFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Past a float's range the value would turn infinite (and Box2D, for one, asserts on that).
  if (!(std::fabs(d) <= FLT_MAX)) return false;
  out = static_cast<float>(d);
  return true;
}

bool toInt(const nlohmann::json& j, int& out) {
  if (!j.is_number_integer()) return false;
  const auto v = j.get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool toBool(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool toString(const nlohmann::json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

bool toVec2(const nlohmann::json& j, Vec2& out) {
  if (j.is_number()) {
    float f;
    if (!toFloat(j, f)) return false;
    out = {f, f};
    return true;
  }
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  return toFloat(j[0], out.x) && toFloat(j[1], out.y);
}

bool toColor(const nlohmann::json& j, Color& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
    if (*end != '\0') return false;
    if (s.size() == 7) out = Color::hex(static_cast<unsigned>(v));
    else out = Color::hex(static_cast<unsigned>(v >> 8), (v & 0xFF) / 255.0f);
    return true;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  Color c;
  if (!toFloat(j[0], c.r) || !toFloat(j[1], c.g) || !toFloat(j[2], c.b)) return false;
  if (j.size() == 4 && !toFloat(j[3], c.a)) return false;
  out = c;
  return true;
}

nlohmann::json parseNested(const std::string& text, int mostDepth, bool& tooDeep) {
  tooDeep = false;
  // The parser itself keeps its own stack, never the call stack's: it is safe at any depth.
  nlohmann::json j = nlohmann::json::parse(
      text,
      [&tooDeep, mostDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if (depth >= mostDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                   event == nlohmann::json::parse_event_t::array_start))
          tooDeep = true;
        return true;
      },
      false);
  return tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded) : j;
}

}  // namespace eng::json_values
