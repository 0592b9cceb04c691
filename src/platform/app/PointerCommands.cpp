#include "platform/app/PointerCommands.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/app/Automation.h"
#include "platform/input/InputInjector.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace eng {

using nlohmann::json;

void PointerCommands::addTo(CommandTable& t) {
  t["click"] = commandOf(this, &PointerCommands::click);
  t["tap"] = commandOf(this, &PointerCommands::tap);
  t["press"] = [this](const CommandArgs& a) { return pressOrMove(a, true); };
  t["move"] = [this](const CommandArgs& a) { return pressOrMove(a, false); };
  t["release"] = commandOf(this, &PointerCommands::release);
  t["touch"] = commandOf(this, &PointerCommands::touch);
  t["drag"] = commandOf(this, &PointerCommands::drag);
  t["key"] = commandOf(this, &PointerCommands::key);
}

Vec2 PointerCommands::screenOfWorld(Vec2 world) const {
  const auto px = injector().screenOfWorld(world);
  if (!px) throw CommandError{"the scene has no camera"};
  return *px;
}

Vec2 PointerCommands::screenOf(const GameObject& o, bool origin) const {
  const auto px = origin ? injector().screenOfOrigin(o) : injector().screenOf(o);
  if (!px) throw CommandError{"the scene has no camera"};
  return *px;
}

InputInjector PointerCommands::injector() const { return InputInjector(driver_.engine()); }

void PointerCommands::tapScreen(Vec2 px) {
  injector().press(px);
  driver_.frames(1);
  injector().releaseAt(px);
  driver_.frames(1);
}

void PointerCommands::tapButton(const Button& b) { tapScreen(screenOf(b.gameObject())); }

json PointerCommands::click(const CommandArgs& a) {
  const std::string handler = a.text("handler");
  const int arg = static_cast<int>(a.whole("arg", INT32_MIN, INT32_MAX, 0));
  Button* chosen = injector().button(handler, arg);
  if (!chosen) throw CommandError{"no active button bound to " + handler + "(" + std::to_string(arg) + ")"};
  tapButton(*chosen);
  return true;
}

json PointerCommands::tap(const CommandArgs& a) {
  if (a.has("object")) tapScreen(screenOf(a.object("object", driver_.engine().world)));
  else tapScreen(screenOfWorld(a.point("world")));
  return true;
}

json PointerCommands::pressOrMove(const CommandArgs& a, bool press) {
  const Vec2 px = press && a.has("object") ? screenOf(a.object("object", driver_.engine().world))
                                           : screenOfWorld(a.point("world"));
  if (press) injector().press(px);
  else injector().move(px);
  driver_.frames(1);
  return true;
}

json PointerCommands::release(const CommandArgs&) {
  injector().release();
  driver_.frames(1);
  return true;
}

json PointerCommands::touch(const CommandArgs& a) {
  Input& in = driver_.engine().input;
  const int finger = static_cast<int>(a.whole("finger", 0, 63));
  const std::string phase = a.text("phase");
  if (phase != "began" && phase != "moved" && phase != "ended")
    throw CommandError{"phase must be began, moved or ended"};
  const Vec2 px = screenOfWorld(a.point("world"));
  // The first finger down also drives the primary pointer (Input), as on a device.
  if (phase == "began") in.fingerDown(finger, px);
  else if (phase == "moved") in.fingerMove(finger, px);
  else in.fingerUp(finger, px);
  driver_.frames(1);
  return true;
}

json PointerCommands::drag(const CommandArgs& a) {
  Engine& e = driver_.engine();
  const GameObject& o = a.object("object", e.world);  // read now, never after a frame
  const Vec2 from = o.position();
  Vec2 px = screenOf(o, true);
  const Vec2 to = a.point("to");
  const double secs = a.number("seconds", 0, 1e5, 0.5);
  const int n = std::max(1, static_cast<int>(std::lround(secs * 60.0)));
  screenOfWorld(to);  // no camera, no drag: refuse before pressing
  injector().press(px);
  driver_.frames(1);
  // The camera is looked up again each frame: a scene load during the drag
  // replaces it. Without one the finger stays where it was.
  auto step = [&](Vec2 world) {
    if (Camera* cam = e.mainCamera()) px = cam->worldToScreen(world);
  };
  for (int i = 1; i <= n && !driver_.quitting(); ++i) {
    step(lerp(from, to, static_cast<float>(i) / n));
    injector().move(px);
    driver_.frames(1);
  }
  step(to);
  injector().releaseAt(px);
  driver_.frames(1);
  return true;
}

json PointerCommands::key(const CommandArgs& a) {
  if (a.text("key") != "back") throw CommandError{"only the key \"back\" exists"};
  const long held = static_cast<long>(a.whole("frames", 1, 600, 1));
  injector().back(true);
  for (long i = 0; i < held && !driver_.quitting(); ++i) driver_.frames(1);
  injector().back(false);
  driver_.frames(1);
  return true;
}

}  // namespace eng
