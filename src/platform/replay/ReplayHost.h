#pragma once
// What a replay needs of the game it plays back, and all it knows of the app: frames run, the
// screen drawn, recorded driver commands carried out. The app gives it (ReplayLink).
#include <nlohmann/json.hpp>

#include <string>

namespace eng {

class ReplayHost {
 public:
  virtual ~ReplayHost() = default;
  /// Runs one frame of `seconds`, drawn only when the run draws every frame.
  virtual void runFrame(float seconds) = 0;
  /// Draws the current state now, as the recorded run did.
  virtual void draw() = 0;
  /// The renderer's name: a final screen is compared only when drawn by the recording's renderer.
  virtual std::string rendererName() = 0;
  /// Carries out a recorded driver command; false with `error` set when it cannot be.
  virtual bool perform(const nlohmann::json& cmd, std::string& error) = 0;
  /// Whether the run was told from outside to stop (SIGINT, SIGTERM).
  virtual bool stopping() = 0;
};

}  // namespace eng
