#include "platform/app/WebPage.h"

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/Engine.h"
#include "platform/app/App.h"
#include "platform/input/InputInjector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Globals.h"
#include "platform/ui/Button.h"

namespace eng {
namespace {

using nlohmann::json;

App*& attached() {
  static App* app = nullptr;
  return app;
}

double last(const std::vector<double>& v) { return v.empty() ? 0.0 : v.back(); }

json where(Engine& e, const json& q) {
  InputInjector injector(e);
  std::optional<Vec2> at;
  if (q.contains("handler") && q["handler"].is_string()) {
    const int arg = q.value("arg", 0);
    if (Button* b = injector.button(q["handler"].get<std::string>(), arg)) at = injector.screenOf(b->gameObject());
  } else if (q.contains("object") && q["object"].is_string()) {
    // An offset (world units) reaches a point of the object other than its origin, e.g. its collider.
    const GameObject* o = e.world.find(q["object"].get<std::string>());
    const json off = q.value("offset", json::array({0.0f, 0.0f}));
    const bool shifted = off.is_array() && off.size() == 2 && off[0].is_number() && off[1].is_number() &&
                         (off[0].get<float>() != 0.0f || off[1].get<float>() != 0.0f);
    if (o && o->activeInHierarchy())
      at = shifted ? injector.screenOfWorld(o->position() + Vec2{off[0].get<float>(), off[1].get<float>()})
                   : injector.screenOf(*o);
  }
  return at ? json{{"x", at->x}, {"y", at->y}} : json(nullptr);
}

}  // namespace

void WebPage::attach(App* app) { attached() = app; }

std::string WebPage::answer(std::string_view request) {
  const json q = json::parse(request, nullptr, false);
  App* app = attached();
  if (!q.is_object() || !q.contains("ask") || !q["ask"].is_string()) return R"({"error":"not a question"})";
  if (!app || !app->ready()) return R"({"error":"the game is not running yet"})";
  Engine* e = &app->engine();
  const std::string ask = q["ask"];
  json a;
  if (ask == "state") {
    a = {{"scene", e->scenes.activeScene()},
         {"time", e->time.time},
         {"frame", e->frame()},
         {"screen", {e->screenSize().x, e->screenSize().y}},
         // The last frame's work on the game's thread: logic (with end-of-frame work), drawing.
         {"logicMs", last(app->stats().logicMs)},
         {"drawMs", last(app->stats().drawMs)}};
  } else if (ask == "where") {
    a = where(*e, q);
  } else if (ask == "pref" && q.contains("key") && q["key"].is_string()) {
    a = e->store.getInt(q["key"].get<std::string>());
  } else if (ask == "global" && q.contains("name") && q["name"].is_string()) {
    Globals::Value v;
    if (!Globals::get(q["name"].get<std::string>(), v)) a = {{"error", "no global " + q["name"].dump()}};
    else std::visit([&a](const auto& x) { a = x; }, v);
  } else if (ask == "photos") {
    a = e->photos.list();
  } else {
    a = {{"error", "unknown question " + q.dump()}};
  }
  return a.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace eng

#ifdef __EMSCRIPTEN__
/// The page's way in: one question, the answer valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rt_page(const char* request) {
  static std::string last;
  last = eng::WebPage::answer(request ? request : "");
  return last.c_str();
}
#endif
