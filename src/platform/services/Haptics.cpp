#include "platform/services/Haptics.h"

#include <SDL.h>

#include <memory>

#include "platform/core/Log.h"

namespace eng {
namespace {

// A gamepad's two motors at three quarters: the full force of some pads rattles in small hands.
constexpr Uint16 kPadStrength = 0xC000;

std::string quoted(const char* name, const char* fallback) { return std::string("\"") + (name ? name : fallback) + "\""; }

void addGamepads(std::vector<Haptics::Motor>& motors, std::vector<std::string>& failures) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    failures.push_back(std::string("no gamepads: ") + SDL_GetError());
    return;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    const std::string name = "the gamepad " + quoted(SDL_GameControllerNameForIndex(i), "?");
    SDL_GameController* opened = SDL_GameControllerOpen(i);
    if (!opened) {
      failures.push_back(name + " cannot be opened: " + SDL_GetError());
      continue;
    }
    std::shared_ptr<SDL_GameController> pad(opened, SDL_GameControllerClose);
    if (!SDL_GameControllerHasRumble(opened)) continue;  // nothing to vibrate with, nothing failed
    motors.push_back([pad, name](int ms, std::string& why) {
      if (SDL_GameControllerRumble(pad.get(), kPadStrength, kPadStrength, static_cast<Uint32>(ms)) == 0) return true;
      why = name + " cannot rumble: " + SDL_GetError();
      return false;
    });
  }
}

void addHapticDevices(std::vector<Haptics::Motor>& motors, std::vector<std::string>& failures) {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    failures.push_back(std::string("no haptic devices: ") + SDL_GetError());
    return;
  }
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    const std::string name = "the haptic device " + quoted(SDL_HapticName(i), "?");
    SDL_Haptic* opened = SDL_HapticOpen(i);
    if (!opened) {
      failures.push_back(name + " cannot be opened: " + SDL_GetError());
      continue;
    }
    std::shared_ptr<SDL_Haptic> device(opened, SDL_HapticClose);
    if (SDL_HapticRumbleSupported(opened) != SDL_TRUE) continue;
    if (SDL_HapticRumbleInit(opened) != 0) {
      failures.push_back(name + " cannot rumble: " + SDL_GetError());
      continue;
    }
    motors.push_back([device, name](int ms, std::string& why) {
      if (SDL_HapticRumblePlay(device.get(), 1.0f, static_cast<Uint32>(ms)) == 0) return true;
      why = name + " cannot rumble: " + SDL_GetError();
      return false;
    });
  }
}

}  // namespace

void Haptics::pulse(int ms) {
  if (!searched_) {
    searched_ = true;
    std::vector<std::string> failures;
    motors_ = finder_(failures);
    if (!failures.empty()) failed(failures.front());
  }
  for (std::string why; !motors_.empty(); why.clear()) {
    if (motors_.front()(ms, why)) return;
    failed(why);
    motors_.erase(motors_.begin());
  }
}

void Haptics::failed(const std::string& why) {
  if (reported_) return;
  reported_ = true;
  logInfo("Vibration: " + why);
}

std::vector<Haptics::Motor> Haptics::sdlMotors(std::vector<std::string>& failures) {
  std::vector<Motor> motors;
  // A pad in the player's hands first: on a phone with one plugged in, that is what they hold.
  addGamepads(motors, failures);
  addHapticDevices(motors, failures);
  return motors;
}

}  // namespace eng
