#include "platform/app/StateCommands.h"

#include <cfloat>
#include <cstdint>

#include "platform/Engine.h"
#include "platform/app/Automation.h"
#include "platform/app/ObjectPaths.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphic.h"
#include "platform/render/ScreenBox.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Globals.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/PhotoImage.h"
#include "platform/ui/UIImage.h"

namespace eng {

using nlohmann::json;

namespace {

// Game time faster than this would run a frame's worth of seconds per frame and more.
constexpr int kMaxTimeScale = 100;

json vec(Vec2 v) { return json::array({v.x, v.y}); }

json colorJson(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

json globalJson(const Globals::Value& v) {
  return std::visit([](auto&& x) { return json(x); }, v);
}

// The values the game keeps are 32-bit ints and floats: anything past them is refused, never wrapped.
int intArg(const CommandArgs& a) { return static_cast<int>(a.whole("int", INT32_MIN, INT32_MAX)); }
float floatArg(const CommandArgs& a) { return static_cast<float>(a.number("float", -FLT_MAX, FLT_MAX)); }

// Paused (the app in the background), nothing sounds: the source picks up where it was on return.
json audioJson(const AudioSource& s, bool paused) {
  return json{{"volume", s.volume()},
              {"mute", s.mute()},
              {"loop", s.loop()},
              {"playing", s.isPlaying() && !paused},
              {"paused", paused},
              {"clip", s.clip().valid() ? json(s.clip().name()) : json(nullptr)}};
}

}  // namespace

void StateCommands::addTo(CommandTable& t) {
  t["global"] = commandOf(this, &StateCommands::global);
  t["pref"] = commandOf(this, &StateCommands::pref);
  t["find"] = commandOf(this, &StateCommands::find);
  t["query"] = commandOf(this, &StateCommands::query);
  t["photos"] = commandOf(this, &StateCommands::photos);
  t["safeArea"] = commandOf(this, &StateCommands::safeArea);
  t["scene"] = [this](const CommandArgs&) { return json(driver_.engine().scenes.activeScene()); };
  t["activate"] = [this](const CommandArgs& a) {
    GameObject& o = a.object("object", driver_.engine().world);
    if (!a.has("active")) throw CommandError{"missing \"active\""};
    o.setActive(a.flag("active", true));
    return json(o.activeSelf());
  };
}

json StateCommands::global(const CommandArgs& a) {
  Engine& e = driver_.engine();
  const std::string g = a.text("name");
  if (g == "timeScale") {
    if (a.has("float")) e.time.timeScale = static_cast<float>(a.number("float", 0, kMaxTimeScale));
    else if (a.has("int")) e.time.timeScale = static_cast<float>(a.whole("int", 0, kMaxTimeScale));
    else if (a.has("bool") || a.has("string")) throw CommandError{"\"timeScale\" takes \"float\" or \"int\""};
    return e.time.timeScale;
  }
  Globals::Value v;
  if (!Globals::get(g, v)) throw CommandError{"no global \"" + g + "\""};
  if (a.has("int") || a.has("float") || a.has("bool") || a.has("string")) {
    Globals::Value nv;
    if (a.has("int")) nv = intArg(a);
    else if (a.has("float")) nv = floatArg(a);
    else if (a.has("bool")) nv = a.flag("bool", false);
    else nv = a.text("string");
    if (!Globals::set(g, nv)) throw CommandError{"global \"" + g + "\" has another type"};
    Globals::get(g, v);
  }
  return globalJson(v);
}

json StateCommands::pref(const CommandArgs& a) {
  SettingsStore& store = driver_.engine().store;
  if (a.has("get")) {
    const std::string k = a.text("get");
    if (a.has("type") && a.text("type") == "float") return store.getFloat(k);
    return json{{"int", store.getInt(k)}, {"float", store.getFloat(k)}};
  }
  const std::string k = a.text("set");
  if (a.has("int")) store.setInt(k, intArg(a));
  else store.setFloat(k, floatArg(a));
  return true;
}

json StateCommands::photos(const CommandArgs& a) {
  PhotoStore& photos = driver_.engine().photos;
  if (a.flag("wait", false)) photos.waitIdle();
  json files = json::array();
  for (const std::string& name : photos.list()) files.push_back(name);
  return json{{"folder", photos.folder().string()}, {"files", files}, {"saving", photos.pending()}};
}

json StateCommands::safeArea(const CommandArgs&) {
  const ScreenLayout& s = driver_.engine().layout();
  const Insets i = s.insets();
  auto rect = [](Rect r) { return json::array({r.pos.x, r.pos.y, r.size.x, r.size.y}); };
  return json{{"top", i.top},       {"right", i.right},      {"bottom", i.bottom},
              {"left", i.left},     {"screen", vec(s.window())}, {"frame", rect(s.frame())},
              {"safe", rect(s.safe())}};
}

json StateCommands::find(const CommandArgs& a) {
  World& w = driver_.engine().world;
  std::vector<GameObject*> found;
  if (a.has("name")) {
    found = w.findAllByName(a.text("name"));
  } else if (a.has("tag")) {
    found = w.findAllByTag(a.text("tag"));
  } else if (a.has("component")) {
    const std::string type = a.text("component");
    w.forEach([&](GameObject& o) {
      for (auto& c : o.components())
        if (!c->removed() && c->type() == type) {
          found.push_back(&o);
          return;
        }
    });
  } else {
    throw CommandError{"find needs \"name\", \"tag\" or \"component\""};
  }
  json out = json::array();
  for (GameObject* o : found) out.push_back(ObjectPaths::unique(*o));
  return out;
}

json StateCommands::query(const CommandArgs& a) {
  const GameObject& o = a.object("object", driver_.engine().world);
  json q{{"name", o.name()},
         {"path", ObjectPaths::unique(o)},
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
         {"ui", o.getInParent<UICanvas>() != nullptr}};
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
    const Vec2 size = g->localSize();
    q["size"] = {size.x, size.y};
  }
  if (auto* sr = o.get<SpriteRenderer>()) q["sprite"] = sr->sprite() ? json(sr->sprite()->path) : json(nullptr);
  if (auto* im = o.get<UIImage>()) {
    q["sprite"] = im->sprite() ? json(im->sprite()->path) : json(nullptr);
    q["fillAmount"] = im->fillAmount();
  }
  if (auto* p = o.get<PhotoImage>()) q["photo"] = p->hasImage() ? json(p->name()) : json(nullptr);
  if (auto* b = o.get<Button>()) {
    q["interactable"] = b->interactable();
    q["buttonEnabled"] = b->enabled();
  }
  if (auto* l = o.get<Label>()) {
    q["text"] = l->text();
    q["key"] = l->key().empty() ? json(nullptr) : json(l->key());
    q["language"] = l->language();
    const Vec2 box = l->box(), drawn = l->drawnSize();
    q["textBox"] = {box.x, box.y};
    q["textSize"] = l->drawnScale() > 0 ? json::array({drawn.x, drawn.y}) : json(nullptr);
    q["textScale"] = l->drawnScale() > 0 ? json(l->drawnScale()) : json(nullptr);
  }
  if (auto* cam = o.get<Camera>()) q["orthographicSize"] = cam->orthographicSize();
  const auto box = ScreenBox::of(driver_.engine(), o);
  q["screenBox"] = box ? json::array({box->pos.x, box->pos.y, box->size.x, box->size.y}) : json(nullptr);
  if (auto* s = o.get<AudioSource>()) q["audio"] = audioJson(*s, driver_.engine().audio.paused());
  for (auto& c : o.components())
    if (auto clip = c->currentClip(); !clip.empty()) q["clip"] = clip;
  return q;
}

}  // namespace eng
