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

  /// The game reads a copy of the built assets made in `dir` (through RT_ASSETS): the copy, for the
  /// test to change.
  const std::filesystem::path& copyAssets(const std::filesystem::path& dir);
  /// The copy's folders can no longer be listed: they keep only the permission to be searched, and
  /// the game runs without the capabilities that would let root list them anyway.
  void unlistableAssets();
  /// The game sees an empty /usr/share/fonts: a tmpfs mounted there in a mount namespace of its own.
  void hiddenFonts();

  /// The command that starts the game inside (the game's path and arguments follow it).
  std::vector<std::string> launcher() const;
  /// Empty when the sandbox holds here (checked by running a probe inside it); otherwise why not.
  std::string unavailable() const;

 private:
  std::filesystem::path assets_;     // the copy, if any
  std::filesystem::path probeFile_;  // a file of the copy, for unavailable() to open
  bool unlistable_ = false;
  bool hideFonts_ = false;
};

}  // namespace test
