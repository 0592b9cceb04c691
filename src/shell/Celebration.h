#pragma once
// The rewards every finished step shares: the vibration pulse and the
// task-complete celebration.

namespace eng {
class Engine;
}

namespace game {

/// One device vibration, only when the "Vibration" key holds exactly 1 (read each time).
void VibrationPulse(eng::Engine& engine);

/// The vibration pulse (when asked), a random "TaskP1".."TaskP15" effect from
/// its start, and a random TaskFrontSound clip.
void TaskCompleteCelebration(eng::Engine& engine, bool vibrate = true);

/// Draws every celebration effect of the scene at sorting order `order`: a scene whose effects
/// share the interface layer with a popup puts them over its dark layer and under its panel.
void SetCelebrationOrder(eng::Engine& engine, int order);

}  // namespace game
