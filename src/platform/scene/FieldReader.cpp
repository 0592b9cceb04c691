#include "platform/scene/FieldReader.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/LoadContext.h"

namespace eng {

using nlohmann::json;

namespace {
const json& J(const void* p) { return *static_cast<const json*>(p); }
}  // namespace

void LoadContext::error(const GameObject* object, const std::string& message) {
  ++errors;
  logError(file + ": " + (object ? object->path() : std::string("(scene)")) + ": " + message);
}

void LoadContext::resolve() {
  for (auto& r : refs) {
    GameObject* found = nullptr;
    if (r.scope) found = r.scope->name() == r.target ? r.scope : r.scope->find(r.target);
    if (!found) found = engine.world.find(r.target);
    if (!found) {
      error(r.owner, r.where + ": no object \"" + r.target + "\"");
    } else if (!r.check(found)) {
      error(r.owner, r.where + ": object \"" + r.target + "\" lacks the component this field needs");
    } else {
      r.assign(found);
    }
  }
  refs.clear();
}

FieldReader::FieldReader(const void* entry, LoadContext& context, GameObject& owner, std::string_view type)
    : entry_(entry), context_(context), owner_(owner), type_(type) {}

bool FieldReader::has(std::string_view name) const { return J(entry_).contains(name); }

const void* FieldReader::value(std::string_view name) {
  const json& e = J(entry_);
  auto it = e.find(name);
  if (it == e.end()) return nullptr;
  read_.emplace_back(name);
  return &*it;
}

Engine& FieldReader::engine() const { return context_.engine; }

void FieldReader::error(std::string_view message) const {
  context_.error(&owner_, type_ + ": " + std::string(message));
}

#define RT_FIELD(Type, Parse, What)                                                   \
  void FieldReader::read(std::string_view name, Type& out) {                          \
    const void* v = value(name);                                                      \
    if (!v) return;                                                                   \
    Type tmp{};                                                                       \
    if (Parse(J(v), tmp)) out = tmp;                                                  \
    else error("field \"" + std::string(name) + "\" should be " What);                \
  }

RT_FIELD(float, json_values::toFloat, "a number")
RT_FIELD(int, json_values::toInt, "a whole number")
RT_FIELD(bool, json_values::toBool, "true or false")
RT_FIELD(std::string, json_values::toString, "a string")
RT_FIELD(Vec2, json_values::toVec2, "[x, y]")
RT_FIELD(Color, json_values::toColor, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])")
#undef RT_FIELD

namespace {
template <class T, class F>
bool toArray(const json& j, std::vector<T>& out, F parse) {
  if (!j.is_array()) return false;
  out.clear();
  for (const auto& e : j) {
    T t{};
    if (!parse(e, t)) return false;
    out.push_back(t);
  }
  return true;
}
}  // namespace

void FieldReader::read(std::string_view name, std::vector<float>& out) {
  if (const void* v = value(name); v && !toArray(J(v), out, json_values::toFloat))
    error("field \"" + std::string(name) + "\" should be an array of numbers");
}

void FieldReader::read(std::string_view name, std::vector<int>& out) {
  if (const void* v = value(name); v && !toArray(J(v), out, json_values::toInt))
    error("field \"" + std::string(name) + "\" should be an array of whole numbers");
}

void FieldReader::read(std::string_view name, std::vector<std::string>& out) {
  if (const void* v = value(name); v && !toArray(J(v), out, json_values::toString))
    error("field \"" + std::string(name) + "\" should be an array of strings");
}

void FieldReader::read(std::string_view name, AudioClip& clip) {
  std::string n;
  const void* v = value(name);
  if (!v) return;
  if (!json_values::toString(J(v), n)) return error("field \"" + std::string(name) + "\" should be a clip name");
  clip = context_.engine.audio.clip(n);
}

void FieldReader::read(std::string_view name, std::vector<AudioClip>& clips) {
  std::vector<std::string> names;
  const void* v = value(name);
  if (!v) return;
  if (!toArray(J(v), names, json_values::toString))
    return error("field \"" + std::string(name) + "\" should be an array of clip names");
  clips.clear();
  for (auto& n : names) clips.push_back(context_.engine.audio.clip(n));
}

void FieldReader::read(std::string_view name, const SpriteAsset*& sprite) {
  std::string path;
  const void* v = value(name);
  if (!v) return;
  if (J(v).is_null()) {
    sprite = nullptr;
    return;
  }
  if (!json_values::toString(J(v), path)) return error("field \"" + std::string(name) + "\" should be a sprite path");
  sprite = context_.engine.sprites.find(path);
  if (!sprite) error("sprite \"" + path + "\" not found (sprites/" + path + ".svg)");
  else context_.sprites.push_back(path);
}

void FieldReader::read(std::string_view name, std::vector<const SpriteAsset*>& sprites) {
  std::vector<std::string> paths;
  const void* v = value(name);
  if (!v) return;
  if (!toArray(J(v), paths, json_values::toString))
    return error("field \"" + std::string(name) + "\" should be an array of sprite paths");
  sprites.clear();
  for (auto& p : paths) {
    const SpriteAsset* s = context_.engine.sprites.find(p);
    if (!s) error("sprite \"" + p + "\" not found (sprites/" + p + ".svg)");
    else context_.sprites.push_back(p);
    sprites.push_back(s);
  }
}

void FieldReader::readRef(std::string_view name, std::function<void(GameObject*)> assign,
                          std::function<bool(GameObject*)> check) {
  const void* v = value(name);
  if (!v || J(v).is_null()) return;
  std::string target;
  if (!json_values::toString(J(v), target))
    return error("field \"" + std::string(name) + "\" should be an object name or path");
  context_.refs.push_back(
      {&owner_, type_ + "." + std::string(name), target, std::move(assign), std::move(check), context_.scope});
}

void FieldReader::readRefs(std::string_view name, std::function<void(size_t)> resize,
                           std::function<void(size_t, GameObject*)> assign, std::function<bool(GameObject*)> check) {
  const void* v = value(name);
  if (!v) return;
  std::vector<std::string> targets;
  if (!toArray(J(v), targets, json_values::toString))
    return error("field \"" + std::string(name) + "\" should be an array of object names or paths");
  resize(targets.size());
  for (size_t i = 0; i < targets.size(); ++i)
    context_.refs.push_back({&owner_, type_ + "." + std::string(name) + "[" + std::to_string(i) + "]", targets[i],
                             [assign, i](GameObject* o) { assign(i, o); }, check, context_.scope});
}

std::vector<std::string> FieldReader::unreadKeys() const {
  std::vector<std::string> out;
  for (auto& [k, v] : J(entry_).items())
    if (k != "type" && std::find(read_.begin(), read_.end(), k) == read_.end()) out.push_back(k);
  return out;
}

}  // namespace eng
