#pragma once
// A fixture engine for tests: no window, no audio device, settings in a
// fresh temporary folder, console lines captured.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Log.h"

namespace test {

class TestEngine {
 public:
  TestEngine();
  ~TestEngine();

  eng::Engine& operator*() { return *engine_; }
  eng::Engine* operator->() { return engine_.get(); }
  /// Runs `n` frames of 1/60 s, as the game's loop does (without drawing).
  void frames(int n = 1);
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  /// Console lines so far, as "level: text".
  const std::vector<std::string>& lines() const { return lines_; }
  /// Whether some console line contains `text`.
  bool logged(const std::string& text) const;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Engine> engine_;
  std::vector<std::string> lines_;
};

}  // namespace test
