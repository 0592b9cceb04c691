// SDL events as input changes: mouse, fingers with small ids, the back key, and the echoes SDL
// makes of a touch (as mouse) and of a mouse (as touch) dropped so a tap counts once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/input/EventTranslation.h"
#include "platform/input/Input.h"

namespace eng {
// Readable failures: the kind, the position and the finger.
void PrintTo(const InputEvent& e, std::ostream* os) {
  *os << "{kind " << static_cast<int>(e.kind) << ", at " << e.screen.x << "," << e.screen.y << ", finger " << e.finger << "}";
}
}  // namespace eng

namespace {

using eng::InputEvent;
using K = InputEvent::Kind;

// A window of 540 x 960 points drawn on 1080 x 1920 pixels.
constexpr eng::Vec2 kWindow{540, 960}, kScreen{1080, 1920};

// A mouse event: motion, or a press or release of `button`; `which` is the mouse (or SDL_TOUCH_MOUSEID).
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

struct Case {
  const char* what;
  SDL_Event event;
  std::optional<InputEvent> want;
};

TEST(EventTranslation, EachEventAlone) {
  const Case cases[] = {
      {"left press, points to pixels", mouse(SDL_MOUSEBUTTONDOWN, 10, 20), InputEvent{K::PointerDown, {20, 40}, 0}},
      {"left release", mouse(SDL_MOUSEBUTTONUP, 10, 20), InputEvent{K::PointerUp, {20, 40}, 0}},
      {"motion", mouse(SDL_MOUSEMOTION, 100, 5), InputEvent{K::PointerMove, {200, 10}, 0}},
      {"right press", mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT), std::nullopt},
      {"touch echoed as a mouse press", mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID), std::nullopt},
      {"touch echoed as a mouse release", mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_TOUCH_MOUSEID), std::nullopt},
      {"touch echoed as mouse motion", mouse(SDL_MOUSEMOTION, 100, 5, SDL_TOUCH_MOUSEID), std::nullopt},
      {"mouse echoed as a finger", finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), std::nullopt},
      {"finger down, 0..1 to pixels", finger(SDL_FINGERDOWN, 99, 0.25f, 0.5f), InputEvent{K::FingerDown, {270, 960}, 0}},
      {"motion of a finger never down", finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f), std::nullopt},
      {"lift of a finger never down", finger(SDL_FINGERUP, 5, 0.1f, 0.1f), std::nullopt},
      {"Escape down", key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), InputEvent{K::BackDown, {}, 0}},
      {"Escape up", key(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), InputEvent{K::BackUp, {}, 0}},
      {"Android back down", key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK), InputEvent{K::BackDown, {}, 0}},
      {"Android back up", key(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK), InputEvent{K::BackUp, {}, 0}},
      {"held Escape repeating", key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1), std::nullopt},
      {"another key", key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE), std::nullopt},
  };
  for (const Case& c : cases) {
    eng::EventTranslation t;
    EXPECT_EQ(t.translate(c.event, kWindow, kScreen), c.want) << c.what;
  }
}

TEST(EventTranslation, FingersGetSmallIdsTheLowestFreeFirstAndKeepThemUntilLifted) {
  eng::EventTranslation t;
  auto id = [&](SDL_Event e) {
    auto ev = t.translate(e, kWindow, kScreen);
    return ev ? ev->finger : -1;
  };
  EXPECT_EQ(id(finger(SDL_FINGERDOWN, 1000, 0, 0)), 0);
  EXPECT_EQ(id(finger(SDL_FINGERDOWN, 2000, 0, 0)), 1);
  EXPECT_EQ(id(finger(SDL_FINGERMOTION, 2000, 0.5f, 0)), 1);
  const auto lift = t.translate(finger(SDL_FINGERUP, 1000, 1, 1), kWindow, kScreen);
  EXPECT_EQ(lift, (InputEvent{K::FingerUp, {1080, 1920}, 0}));
  EXPECT_EQ(id(finger(SDL_FINGERMOTION, 1000, 0, 0)), -1) << "a lifted finger is forgotten";
  EXPECT_EQ(id(finger(SDL_FINGERDOWN, 3000, 0, 0)), 0) << "the freed id is taken again";
  EXPECT_EQ(id(finger(SDL_FINGERDOWN, 4000, 0, 0)), 2);
}

// A tap on a device as SDL reports it, echo included: one press and one release reach the game.
TEST(EventTranslation, ATapWithItsMouseEchoIsOnePressAndOneRelease) {
  eng::EventTranslation t;
  eng::Input in;
  // Translates one frame's events, feeds them and starts the frame: its single pointer change.
  auto frame = [&](std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events)
      if (auto ev = t.translate(e, kWindow, kScreen)) eng::EventTranslation::apply(*ev, in);
    in.beginFrame();
    EXPECT_EQ(in.actions().size(), 1u);
    return in.actions().empty() ? eng::PointerAction::Kind::Move : in.actions()[0].kind;
  };
  EXPECT_EQ(frame({finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), mouse(SDL_MOUSEMOTION, 270, 480, SDL_TOUCH_MOUSEID),
                   mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID)}),
            eng::PointerAction::Kind::Down);
  EXPECT_TRUE(in.pointerWentDown());
  EXPECT_EQ(in.touches().size(), 1u);
  EXPECT_EQ(frame({finger(SDL_FINGERUP, 42, 0.5f, 0.5f), mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID)}),
            eng::PointerAction::Kind::Up);
  EXPECT_EQ(in.pointerPosition(), (eng::Vec2{540, 960}));
}

}  // namespace
