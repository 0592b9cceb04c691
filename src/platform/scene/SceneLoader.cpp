#include "platform/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"
#include "platform/scene/ComponentPrefetch.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/LoadContext.h"

namespace eng {

using nlohmann::json;

namespace {

// Far deeper than any scene or template (an object's children nest at most 64 levels, two each).
constexpr int kMostNesting = 256;

bool parseJson(const std::string& text, json& out, std::string& error) {
  bool tooDeep = false;
  out = json_values::parseNested(text, kMostNesting, tooDeep);
  if (out.is_discarded()) {
    error = tooDeep ? "nested deeper than " + std::to_string(kMostNesting) + " levels" : "not valid JSON";
    return false;
  }
  return true;
}

bool readJson(const std::string& file, json& out, std::string& error) {
  std::string text;
  if (!Assets::read(file, text)) {
    error = "file not found";
    return false;
  }
  return parseJson(text, out, error);
}

// A component entry's type; "" when it names none (or is no object at all), which the build reports.
std::string typeOf(const json& component) {
  if (!component.is_object()) return "";
  const auto it = component.find("type");
  return it != component.end() && it->is_string() ? it->get<std::string>() : "";
}

// The template file an entry names, parsed; false after its console error. The template being
// instantiated from its text (instantiateText) is taken from there rather than read again.
bool templateOf(const json& entry, json& base, LoadContext& ctx) {
  const std::string name = entry["prefab"].get<std::string>();
  const std::string file = "prefabs/" + name + ".json";
  std::string err;
  bool ok = false;
  if (ctx.templateText && name == ctx.templateName) {
    ok = parseJson(*ctx.templateText, base, err);
    ctx.templateText = nullptr;  // an instance of itself inside it is read from the file, as any other
  } else {
    ok = readJson(file, base, err);
  }
  if (!ok || !base.is_object()) {
    ctx.error(nullptr, "template " + Assets::root() + file + ": " + (err.empty() ? "not an object" : err));
    return false;
  }
  return true;
}

// A template entry with the instance's own keys laid over it: the
// instance's components replace fields of the template's component of the
// same type, or are added; its children come after the template's.
bool expandPrefab(const json& entry, json& out, LoadContext& ctx, int depth) {
  if (!entry.contains("prefab")) {
    out = entry;
    return true;
  }
  if (depth > 8 || !entry["prefab"].is_string()) {
    ctx.error(nullptr, "bad template reference in " + entry.dump().substr(0, 80));
    return false;
  }
  json base;
  if (!templateOf(entry, base, ctx)) return false;
  if (!expandPrefab(base, base, ctx, depth + 1)) return false;
  for (auto& [k, v] : entry.items()) {
    if (k == "prefab") continue;
    if (k == "components" && v.is_array() && base["components"].is_array()) {
      for (const auto& c : v) {
        const std::string type = typeOf(c);
        auto same = std::find_if(base["components"].begin(), base["components"].end(),
                                 [&](const json& b) { return !type.empty() && typeOf(b) == type; });
        if (same != base["components"].end()) same->update(c);
        else base["components"].push_back(c);
      }
    } else if (k == "children" && v.is_array() && base["children"].is_array()) {
      for (const auto& c : v) base["children"].push_back(c);
    } else {
      base[k] = v;
    }
  }
  out = std::move(base);
  return true;
}

const std::set<std::string> kObjectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                           "scale", "components", "children", "prefab"};

GameObject* build(const json& raw, GameObject* parent, LoadContext& ctx, int depth) {
  json entry;
  if (!raw.is_object()) {
    ctx.error(parent, "an object entry must be a JSON object");
    return nullptr;
  }
  if (!expandPrefab(raw, entry, ctx, 0)) return nullptr;
  World& world = ctx.engine.world;
  std::string name = "Object";
  if (entry.contains("name") && !json_values::toString(entry["name"], name)) ctx.error(parent, "\"name\" should be a string");
  GameObject& o = world.create(name, parent);
  // References inside a template instance look in the instance first.
  GameObject* outerScope = ctx.scope;
  if (raw.contains("prefab")) ctx.scope = &o;
  for (auto& [k, v] : entry.items())
    if (!kObjectKeys.count(k)) ctx.error(&o, "unknown key \"" + k + "\"");
  std::string tag;
  if (entry.contains("tag")) {
    if (json_values::toString(entry["tag"], tag)) o.setTag(tag);
    else ctx.error(&o, "\"tag\" should be a string");
  }
  bool active = true;
  if (entry.contains("active") && !json_values::toBool(entry["active"], active)) ctx.error(&o, "\"active\" should be true or false");
  Vec2 v;
  float f = 0;
  if (entry.contains("position")) {
    if (json_values::toVec2(entry["position"], v)) o.setLocalPosition(v);
    else ctx.error(&o, "\"position\" should be [x, y]");
  }
  if (entry.contains("rotation")) {
    if (json_values::toFloat(entry["rotation"], f)) o.setLocalRotation(f);
    else ctx.error(&o, "\"rotation\" should be a number of degrees");
  }
  if (entry.contains("scale")) {
    if (json_values::toVec2(entry["scale"], v)) o.setLocalScale(v);
    else ctx.error(&o, "\"scale\" should be [x, y] or a number");
  }
  // Inactive objects are built whole and woken later, when shown.
  o.setActive(active);
  if (entry.contains("components")) {
    if (!entry["components"].is_array()) {
      ctx.error(&o, "\"components\" should be an array");
    } else {
      for (const auto& c : entry["components"]) {
        std::string type;
        if (!c.is_object() || !c.contains("type") || !json_values::toString(c["type"], type)) {
          ctx.error(&o, "a component entry needs a \"type\" string");
          continue;
        }
        auto comp = ComponentRegistry::create(type);
        if (!comp) {
          ctx.error(&o, "unknown component type \"" + type + "\"");
          continue;
        }
        Component* added = o.addComponent(std::move(comp), false);
        FieldReader reader(&c, ctx, o, type);
        added->readFields(reader);
        for (const auto& k : reader.unreadKeys()) ctx.error(&o, type + ": unknown field \"" + k + "\"");
      }
    }
  }
  if (entry.contains("children")) {
    if (!entry["children"].is_array()) ctx.error(&o, "\"children\" should be an array");
    else if (depth > 64) ctx.error(&o, "hierarchy too deep");
    else
      for (const auto& c : entry["children"]) build(c, &o, ctx, depth + 1);
  }
  ctx.scope = outerScope;
  return &o;
}

void collectSprites(const json& raw, float scale, SceneLoader::Pictures& out, int depth) {
  if (!raw.is_object() || depth > 64) return;
  json entry = raw;
  if (raw.contains("prefab") && raw["prefab"].is_string()) {
    std::string err;
    json base;
    if (readJson("prefabs/" + raw["prefab"].get<std::string>() + ".json", base, err)) collectSprites(base, scale, out, depth + 1);
  }
  Vec2 s{1, 1};
  if (entry.contains("scale")) json_values::toVec2(entry["scale"], s);
  scale *= std::max(std::fabs(s.x), std::fabs(s.y));
  if (entry.contains("components") && entry["components"].is_array()) {
    const auto& cs = entry["components"];
    const bool fitted = std::any_of(cs.begin(), cs.end(), [](const json& c) { return c.is_object() && typeOf(c) == "BackgroundFit"; });
    for (const auto& c : cs) {
      if (!c.is_object()) continue;
      if (const ComponentPrefetch::Hook hook = ComponentPrefetch::of(typeOf(c)))
        out.components.push_back([hook, c](Engine& engine) { hook(engine, c); });
      if (fitted && typeOf(c) == "SpriteRenderer" && c.contains("sprite") && c["sprite"].is_string()) {
        out.backgrounds.emplace_back(c["sprite"].get<std::string>(), scale);
        continue;
      }
      for (auto& [k, v] : c.items()) {
        std::string key = k;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (key.find("sprite") == std::string::npos) continue;
        if (v.is_string()) out.sprites.emplace_back(v.get<std::string>(), scale);
        if (v.is_array())
          for (const auto& e : v)
            if (e.is_string()) out.sprites.emplace_back(e.get<std::string>(), scale);
      }
    }
  }
  if (entry.contains("children") && entry["children"].is_array())
    for (const auto& c : entry["children"]) collectSprites(c, scale, out, depth + 1);
}

void wake(GameObject* o) {
  if (o) o->wakeComponents();
}

}  // namespace

bool SceneLoader::loadScene(const std::string& name, const std::function<void()>& clear) {
  std::string text;
  if (!Assets::read("scenes/" + name + ".json", text)) {
    logError("Scene \"" + name + "\" couldn't be loaded: " + Assets::root() + "scenes/" + name + ".json: file not found");
    return false;
  }
  return loadSceneText(text, name, clear);
}

bool SceneLoader::loadSceneText(const std::string& text, const std::string& name, const std::function<void()>& clear) {
  const std::string file = "scenes/" + name + ".json";
  json doc;
  std::string err;
  if (!parseJson(text, doc, err)) {
    logError("Scene \"" + name + "\" couldn't be loaded: " + Assets::root() + file + ": " + err);
    return false;
  }
  clear();
  LoadContext ctx{engine_, Assets::root() + file};
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    ctx.error(nullptr, "a scene file needs an \"objects\" array");
    return true;
  }
  for (auto& [k, v] : doc.items())
    if (k != "objects") ctx.error(nullptr, "unknown key \"" + k + "\"");
  std::vector<GameObject*> built;
  for (const auto& e : doc["objects"]) built.push_back(build(e, nullptr, ctx, 0));
  ctx.resolve();
  for (GameObject* o : built) wake(o);
  return true;
}

GameObject* SceneLoader::instantiate(const std::string& prefab, GameObject* parent, Vec2 position) {
  return instantiateFrom(nullptr, prefab, parent, position);
}

GameObject* SceneLoader::instantiateText(const std::string& text, const std::string& prefab, GameObject* parent,
                                         Vec2 position) {
  return instantiateFrom(&text, prefab, parent, position);
}

GameObject* SceneLoader::instantiateFrom(const std::string* text, const std::string& prefab, GameObject* parent,
                                         Vec2 position) {
  LoadContext ctx{engine_, Assets::root() + "prefabs/" + prefab + ".json"};
  ctx.templateName = prefab;
  ctx.templateText = text;
  GameObject* o = build(json{{"prefab", prefab}, {"position", {position.x, position.y}}}, parent, ctx, 0);
  if (!o) return nullptr;
  ctx.resolve();
  wake(o);
  return o;
}

SceneLoader::Pictures SceneLoader::picturesOf(const std::string& name) const {
  std::string text;
  return Assets::read("scenes/" + name + ".json", text) ? picturesOfText(text) : Pictures{};
}

SceneLoader::Pictures SceneLoader::picturesOfText(const std::string& text) const {
  Pictures out;
  json doc;
  std::string err;
  if (parseJson(text, doc, err) && doc.is_object() && doc["objects"].is_array())
    for (const auto& e : doc["objects"]) collectSprites(e, 1.0f, out, 0);
  return out;
}

SceneLoader::Pictures SceneLoader::picturesOfTemplate(const std::string& prefab) const {
  Pictures out;
  collectSprites(json{{"prefab", prefab}}, 1.0f, out, 0);
  return out;
}

}  // namespace eng
