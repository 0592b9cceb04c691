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

}  // namespace game
