#include "platform/app/CommandArgs.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "platform/app/ObjectPaths.h"

namespace eng {

namespace {
std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

std::string shown(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

const nlohmann::json& CommandArgs::field(const char* name) const {
  if (!cmd_.contains(name)) throw CommandError{"missing " + quoted(name)};
  return cmd_[name];
}

std::string CommandArgs::text(const char* name) const {
  const auto& v = field(name);
  if (!v.is_string()) throw CommandError{quoted(name) + " should be a string"};
  return v.get<std::string>();
}

double CommandArgs::number(const char* name, double lo, double hi) const {
  const auto& v = field(name);
  if (!v.is_number()) throw CommandError{quoted(name) + " should be a number"};
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi)
    throw CommandError{quoted(name) + " should be from " + shown(lo) + " to " + shown(hi)};
  return d;
}

double CommandArgs::number(const char* name, double lo, double hi, double fallback) const {
  return has(name) ? number(name, lo, hi) : fallback;
}

long long CommandArgs::whole(const char* name, long long lo, long long hi) const {
  const auto& v = field(name);
  const std::string range = " from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (!v.is_number_integer()) throw CommandError{quoted(name) + " should be a whole number" + range};
  // Unsigned values past the signed range are read as such, never wrapped.
  if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi))
    throw CommandError{quoted(name) + " should be" + range};
  const long long n = v.get<long long>();
  if (n < lo || n > hi) throw CommandError{quoted(name) + " should be" + range};
  return n;
}

long long CommandArgs::whole(const char* name, long long lo, long long hi, long long fallback) const {
  return has(name) ? whole(name, lo, hi) : fallback;
}

bool CommandArgs::flag(const char* name, bool fallback) const {
  if (!has(name)) return fallback;
  const auto& v = cmd_[name];
  if (!v.is_boolean()) throw CommandError{quoted(name) + " should be true or false"};
  return v.get<bool>();
}

Vec2 CommandArgs::point(const char* name) const {
  const auto& v = field(name);
  // World points are floats: anything past a float's range would be infinite.
  auto ok = [](const nlohmann::json& x) { return x.is_number() && std::fabs(x.get<double>()) <= FLT_MAX; };
  if (!v.is_array() || v.size() != 2 || !ok(v[0]) || !ok(v[1])) throw CommandError{quoted(name) + " should be [x, y]"};
  return {v[0].get<float>(), v[1].get<float>()};
}

GameObject& CommandArgs::object(const char* name, const World& world) const {
  const std::string path = text(name);
  GameObject* o = ObjectPaths::resolve(world, path);
  if (!o) throw CommandError{"no object \"" + path + "\""};
  return *o;
}

}  // namespace eng
