#pragma once
// A harsher world for the real game than this machine, as a phone gives it: asset folders that
// open their files by name but cannot be listed (an APK's assets), no system fonts. The game runs
// inside through launcher() (GameRun's last argument); unavailable() says when this machine
// cannot make it, for a GTEST_SKIP.
#include <filesystem>
#include <string>
#include <vector>

namespace test {

class Sandbox {
 public:
  Sandbox() = default;
  /// Gives the folders of the asset copy back their listing, so that it can be removed.
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  /// The game reads a copy of the built assets in `dir` (RT_ASSETS) whose folders cannot be listed:
  /// only their owner may open them, without read permission, and the game runs without the
  /// capabilities that would let root list them anyway.
  void unlistableAssets(const std::filesystem::path& dir);
  /// The game sees an empty /usr/share/fonts: a tmpfs mounted there in a mount namespace of its own.
  void hiddenFonts();

  /// The command that starts the game inside (the game's path and arguments follow it).
  std::vector<std::string> launcher() const;
  /// Empty when the sandbox holds here (checked by running a probe inside it); otherwise why not.
  std::string unavailable() const;

 private:
  std::filesystem::path assets_;  // the unlistable copy, if any
  bool hideFonts_ = false;
};

}  // namespace test
