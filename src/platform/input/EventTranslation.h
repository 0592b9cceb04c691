#pragma once
// SDL's events as our input changes: the mouse's left button and motion as the pointer, fingers
// with small ids (the lowest free one first), Escape and the Android back key as the back key.
// SDL's synthetic echoes (a touch reported again as mouse, a mouse again as touch) are dropped, so
// a tap counts once.
#include <cstdint>
#include <map>
#include <optional>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

union SDL_Event;

namespace eng {

class Input;

class EventTranslation {
 public:
  /// The input change an SDL event makes, if any. `window` is the window's size in points (mouse
  /// positions come in points), `screen` the drawable size in pixels (finger positions come as 0..1).
  std::optional<InputEvent> translate(const SDL_Event& e, Vec2 window, Vec2 screen);
  /// Hands an input change to Input.
  static void apply(const InputEvent& event, Input& input);

 private:
  int smallId(int64_t sdlFinger, bool allocate);
  std::map<int64_t, int> fingerIds_;  // SDL's finger id -> ours, while the finger is down
};

}  // namespace eng
