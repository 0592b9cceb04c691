#include "platform/app/AppLifecycle.h"

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/core/Log.h"

namespace eng {

void AppLifecycle::toBackground() {
  // The system may kill a backgrounded app without another word: nothing may wait for the next frame.
  engine_.store.flush();
  trips_.fetch_add(1);
  wanted_.store(true);
}

void AppLifecycle::toForeground() { wanted_.store(false); }

int AppLifecycle::filter(void* lifecycle, SDL_Event* event) {
  auto* self = static_cast<AppLifecycle*>(lifecycle);
  switch (event->type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: self->toBackground(); return 0;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND: self->toForeground(); return 0;
    case SDL_APP_LOWMEMORY: self->lowMemory_.store(true); return 0;
    // Both are one loss to the game: every texture is made again, and the next frame drawn whole.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: self->renderReset_.store(true); return 0;
    default: return 1;
  }
}

bool AppLifecycle::apply() {
  const bool away = wanted_.load();
  if (const unsigned trips = trips_.load(); trips != tripsSeen_) {
    tripsSeen_ = trips;
    if (!away) returned_ = true;
  }
  if (away == applied_) return applied_;
  applied_ = away;
  if (!away) returned_ = true;
  engine_.audio.pauseAll(away);
  logInfo(away ? "App in the background" : "App in the foreground");
  return applied_;
}

bool AppLifecycle::takeReturn() {
  const bool r = returned_;
  returned_ = false;
  return r;
}

}  // namespace eng
