#pragma once
// Game time. Everything that runs "on game time" (tweens, waits, physics,
// animations, particles) advances by the scaled delta; a scale of 0 freezes it.

namespace eng {

struct Time {
  static constexpr float kFixedStep = 0.02f;

  float timeScale = 1.0f;
  /// Scaled seconds of the current frame.
  float deltaTime = 0.0f;
  /// Real seconds of the current frame.
  float unscaledDeltaTime = 0.0f;
  /// Scaled seconds since the game started.
  double time = 0.0;
  /// Real seconds since the game started.
  double unscaledTime = 0.0;
  /// Scaled time not yet consumed by fixed steps.
  float fixedAccumulator = 0.0f;

  /// Starts a frame of `realSeconds`; returns the number of fixed steps due.
  int beginFrame(float realSeconds) {
    unscaledDeltaTime = realSeconds;
    deltaTime = realSeconds * (timeScale > 0.0f ? timeScale : 0.0f);
    time += deltaTime;
    unscaledTime += realSeconds;
    fixedAccumulator += deltaTime;
    int steps = 0;
    // A long hitch would otherwise run hundreds of steps in one frame.
    while (fixedAccumulator >= kFixedStep - 1e-6f && steps < 8) {
      fixedAccumulator -= kFixedStep;
      ++steps;
    }
    if (steps == 8) fixedAccumulator = 0.0f;
    return steps;
  }
};

}  // namespace eng
