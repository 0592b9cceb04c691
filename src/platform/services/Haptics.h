#pragma once
// The vibration a player feels, through SDL's haptic interface: a gamepad's rumble where one is
// plugged in, else a haptic device that can rumble (on Android the phone's vibrator is one). The
// devices are looked for at the first pulse, not before: a run that never vibrates opens none.
// A device that fails (it cannot be opened, or a pulse fails) is dropped for the next one, silently
// for the player; the console hears of it once, however many pulses follow.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Haptics {
 public:
  /// One open way to vibrate: plays a pulse of `ms` milliseconds; on failure sets `why` and answers
  /// false. Closes its device when the last copy goes.
  using Motor = std::function<bool(int ms, std::string& why)>;
  /// Opens the motors there are, best first; a device that could not be opened adds its reason to
  /// `failures` instead.
  using Finder = std::function<std::vector<Motor>(std::vector<std::string>& failures)>;

  /// The pulse of the platform's one-call vibration.
  static constexpr int kPulseMs = 400;

  /// With SDL's devices; a finder of its own in tests.
  explicit Haptics(Finder finder = sdlMotors) : finder_(std::move(finder)) {}
  /// One pulse on the first motor that works; nothing at all when there is none.
  void pulse(int ms = kPulseMs);

  /// SDL's gamepads with rumble, then its haptic devices that can rumble; starts SDL's game
  /// controller and haptic subsystems.
  static std::vector<Motor> sdlMotors(std::vector<std::string>& failures);

 private:
  /// The console line, the first time a device fails.
  void failed(const std::string& why);

  Finder finder_;
  std::vector<Motor> motors_;
  bool searched_ = false;
  bool reported_ = false;
};

}  // namespace eng
