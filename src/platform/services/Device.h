#pragma once
// Device and application services: vibration, reachability, links, quitting,
// screen sleep, cursor, files handed to the person, and the application's identifier.
#include <filesystem>
#include <string>

#include "platform/services/Haptics.h"
#include "platform/services/ServiceLog.h"

namespace eng {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

class Device {
 public:
  static constexpr const char* kAppId = "org.rolledtreats.game";

  explicit Device(ServiceLog& log) : log_(log) {}
  /// One vibration of the platform's default length: always reported, felt once the vibrator is on.
  void vibrate();
  /// On (a window, a phone): vibrations are felt through the haptic devices too. Off (headless, the
  /// default): they are only reported, and no haptic device is opened.
  void setVibrator(bool on) { vibrator_ = on; }
  /// Internet reachability: the forced value when set, else a check of the network interfaces.
  Reachability reachability() const;
  /// Forces reachability (automation and tests); `automatic` returns to the real check.
  void forceReachability(bool automatic, bool reachable = true);
  /// Opens a link (the app store page); not opened when links are off (headless runs).
  void openUrl(const std::string& url);
  void setLinksEnabled(bool on) { links_ = on; }
  /// Asks the app to quit at the end of the frame.
  void quit();
  bool quitRequested() const { return quit_; }
  /// Whether a file can be handed to the person to keep (a browser's download); not on the
  /// desktop, where the files are already the person's, nor on a phone.
  static bool canHandOver();
  /// Hands `file` to the person under its own name (a browser downloads it); always reported.
  void handOver(const std::filesystem::path& file);
  void setSleepTimeoutNever();
  void setCursorVisible(bool visible);
  const char* applicationId() const { return kAppId; }

 private:
  ServiceLog& log_;
  bool forced_ = false;
  bool forcedReachable_ = true;
  bool links_ = true;
  bool quit_ = false;
  bool vibrator_ = false;
  Haptics haptics_;
};

}  // namespace eng
