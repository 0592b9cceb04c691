#include "platform/app/MonkeyCommand.h"

#include <algorithm>
#include <utility>

#include "platform/Engine.h"
#include "platform/app/Automation.h"
#include "platform/app/PointerCommands.h"
#include "platform/input/InputInjector.h"
#include "platform/ui/Button.h"

namespace eng {

using nlohmann::json;

namespace {

// The game's buttons the monkey knows by their handlers: the exit prompt's and the settings panel's.
constexpr const char* kExitYes = "YesButton";
constexpr const char* kExitNo = "NoButton";
constexpr const char* kGear = "settingPanelOpen";
constexpr const char* kGearClose = "settingPanelClose";
constexpr const char* kSwitches[] = {"VolumeBtn", "MusicBtn", "VibrationBtn"};

// What the monkey does next, out of 100.
constexpr int kTap = 45, kDrag = 22, kTouch = 18, kBack = 8;  // the rest: the settings panel

int upTo(Random& rng, int lo, int hi) { return rng.range(lo, hi + 1); }

}  // namespace

void MonkeyCommand::addTo(CommandTable& t) { t["monkey"] = commandOf(this, &MonkeyCommand::monkey); }

Vec2 MonkeyCommand::anyPoint(Random& rng) const {
  const Vec2 s = driver_.engine().screenSize();
  return {rng.range(0.0f, s.x), rng.range(0.0f, s.y)};
}

void MonkeyCommand::pause(Random& rng, int most) { driver_.frames(upTo(rng, 1, most)); }

void MonkeyCommand::tap(Random& rng) {
  ++counts_.taps;
  // A child goes for what looks tappable: every third tap is on a button on screen (never Yes).
  std::vector<Button*> buttons;
  if (upTo(rng, 0, 2) == 0)
    driver_.engine().world.forEach([&](GameObject& o) {
      if (auto* b = o.get<Button>(); b && b->isActiveAndEnabled() && b->interactable() && b->handlerName() != kExitYes)
        buttons.push_back(b);
    });
  if (buttons.empty()) return pointer_.tapScreen(anyPoint(rng));
  pointer_.tapButton(*buttons[static_cast<size_t>(rng.range(0, static_cast<int>(buttons.size())))]);
}

void MonkeyCommand::drag(Random& rng) {
  ++counts_.drags;
  InputInjector in = pointer_.injector();
  const Vec2 from = anyPoint(rng), to = anyPoint(rng);
  const int steps = upTo(rng, 2, 40);
  in.press(from);
  driver_.frames(1);
  for (int i = 1; i <= steps && !driver_.quitting(); ++i) {
    in.move(lerp(from, to, static_cast<float>(i) / steps));
    driver_.frames(1);
  }
  in.releaseAt(to);
  driver_.frames(1);
}

void MonkeyCommand::touch(Random& rng, bool multitouch) {
  ++counts_.touches;
  Input& in = driver_.engine().input;
  const int fingers = multitouch ? upTo(rng, 1, 3) : 1;
  std::vector<Vec2> at;
  for (int f = 0; f < fingers; ++f) {
    at.push_back(anyPoint(rng));
    in.fingerDown(f, at.back());
  }
  driver_.frames(1);
  const int steps = upTo(rng, 0, 20);
  for (int i = 0; i < steps && !driver_.quitting(); ++i) {
    for (int f = 0; f < fingers; ++f) {
      at[f] = at[f] + Vec2{rng.range(-30.0f, 30.0f), rng.range(-30.0f, 30.0f)};
      in.fingerMove(f, at[f]);
    }
    driver_.frames(1);
  }
  // The fingers lift one by one, in any order, a frame or none apart.
  std::vector<int> order(fingers);
  for (int f = 0; f < fingers; ++f) order[f] = f;
  for (int f = fingers - 1; f > 0; --f) std::swap(order[f], order[rng.range(0, f + 1)]);
  for (int f : order) {
    in.fingerUp(f, at[f]);
    driver_.frames(upTo(rng, 0, 1));
  }
  driver_.frames(1);
}

void MonkeyCommand::backKey() {
  ++counts_.backs;
  InputInjector in = pointer_.injector();
  in.back(true);
  driver_.frames(1);
  in.back(false);
  driver_.frames(1);
}

bool MonkeyCommand::settings(Random& rng) {
  Button* gear = pointer_.injector().button(kGear, 0);
  if (!gear || !gear->interactable()) return false;
  ++counts_.settings;
  pointer_.tapButton(*gear);
  pause(rng, 40);
  for (int i = upTo(rng, 1, 3); i > 0 && !driver_.quitting(); --i) {
    // Looked up afresh: a frame may have taken the panel away (Home, a scene switch).
    if (Button* b = pointer_.injector().button(kSwitches[upTo(rng, 0, 2)], 0)) pointer_.tapButton(*b);
    pause(rng, 15);
  }
  if (Button* close = pointer_.injector().button(kGearClose, 0)) pointer_.tapButton(*close);
  return true;
}

json MonkeyCommand::monkey(const CommandArgs& a) {
  const long events = static_cast<long>(a.whole("events", 0, 10000000));
  Random rng(static_cast<uint64_t>(a.whole("seed", 0, INT64_MAX, 1)));
  Engine& e = driver_.engine();
  const std::string stay = a.has("scene") ? a.text("scene") : a.flag("stay", false) ? e.scenes.activeScene() : "";
  const bool multitouch = a.flag("multitouch", false);
  if (!stay.empty() && !e.scenes.exists(stay)) throw CommandError{"no scene \"" + stay + "\""};
  counts_ = {};
  const long errorsBefore = driver_.errorLines();
  const uint64_t frameBefore = e.frame();
  std::vector<std::string> visited{e.scenes.activeScene()};
  long done = 0;
  for (; done < events && !driver_.quitting(); ++done) {
    if (Button* yes = pointer_.injector().button(kExitYes, 0); yes && yes->isActiveAndEnabled()) {
      if (Button* no = pointer_.injector().button(kExitNo, 0)) {
        ++counts_.exitPrompts;
        pointer_.tapButton(*no);
        continue;
      }
    }
    if (!stay.empty() && e.scenes.activeScene() != stay) {
      ++counts_.reloads;
      driver_.loadScene(stay);
      driver_.frames(1);
    }
    const int p = upTo(rng, 0, 99);
    if (p < kTap) tap(rng);
    else if (p < kTap + kDrag) drag(rng);
    else if (p < kTap + kDrag + kTouch) touch(rng, multitouch);
    else if (p < kTap + kDrag + kTouch + kBack) backKey();
    else if (!settings(rng)) tap(rng);
    pause(rng, 12);
    if (const std::string& s = e.scenes.activeScene(); std::find(visited.begin(), visited.end(), s) == visited.end())
      visited.push_back(s);
  }
  return json{{"events", done},
              {"taps", counts_.taps},
              {"drags", counts_.drags},
              {"touches", counts_.touches},
              {"backs", counts_.backs},
              {"settings", counts_.settings},
              {"exitPrompts", counts_.exitPrompts},
              {"reloads", counts_.reloads},
              {"frames", e.frame() - frameBefore},
              {"errors", driver_.errorLines() - errorsBefore},
              {"quit", driver_.quitting()},
              {"scenes", visited}};
}

}  // namespace eng
