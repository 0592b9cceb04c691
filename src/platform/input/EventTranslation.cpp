#include "platform/input/EventTranslation.h"

#include <SDL.h>

#include "platform/input/Input.h"

namespace eng {

int EventTranslation::smallId(int64_t sdlFinger, bool allocate) {
  if (auto it = fingerIds_.find(sdlFinger); it != fingerIds_.end()) return it->second;
  if (!allocate) return -1;
  int next = 0;
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& [sdl, small] : fingerIds_) taken = taken || small == next;
    if (taken) ++next;
  }
  fingerIds_[sdlFinger] = next;
  return next;
}

std::optional<InputEvent> EventTranslation::translate(const SDL_Event& e, Vec2 window, Vec2 screen) {
  using K = InputEvent::Kind;
  // Mouse positions come in window points; the screen is in drawable pixels.
  const float sx = window.x > 1 ? screen.x / window.x : 1.0f, sy = window.y > 1 ? screen.y / window.y : 1.0f;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return InputEvent{e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp, {e.button.x * sx, e.button.y * sy}, 0};
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return InputEvent{K::PointerMove, {e.motion.x * sx, e.motion.y * sy}, 0};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
      const int id = smallId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return std::nullopt;  // a finger we never saw go down
      if (e.type == SDL_FINGERUP) fingerIds_.erase(e.tfinger.fingerId);
      const K kind = e.type == SDL_FINGERDOWN ? K::FingerDown : e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
      return InputEvent{kind, {e.tfinger.x * screen.x, e.tfinger.y * screen.y}, id};
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat || (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.scancode != SDL_SCANCODE_AC_BACK))
        return std::nullopt;
      return InputEvent{e.type == SDL_KEYDOWN ? K::BackDown : K::BackUp, {}, 0};
    default: return std::nullopt;
  }
}

void EventTranslation::apply(const InputEvent& ev, Input& in) {
  using K = InputEvent::Kind;
  switch (ev.kind) {
    case K::PointerDown: in.pointerDown(ev.screen); break;
    case K::PointerMove: in.pointerMove(ev.screen); break;
    case K::PointerUp: in.pointerUp(ev.screen); break;
    case K::FingerDown: in.fingerDown(ev.finger, ev.screen); break;
    case K::FingerMove: in.fingerMove(ev.finger, ev.screen); break;
    case K::FingerUp: in.fingerUp(ev.finger, ev.screen); break;
    case K::BackDown: in.backKey(true); break;
    case K::BackUp: in.backKey(false); break;
  }
}

}  // namespace eng
