#pragma once
// The settings store's keys: the complete list the game reads and writes.

namespace game::keys {

inline constexpr const char* IsFirstTime = "IsFirstTime";
inline constexpr const char* Volume = "Volume";
inline constexpr const char* Music = "Music";
inline constexpr const char* Vibration = "Vibration";
inline constexpr const char* Privacy = "Privacy";
inline constexpr const char* CameraSize = "CameraSize";
/// The shape (width / height of the screen's safe area) the stored "CameraSize" was fitted to.
inline constexpr const char* CameraShape = "CameraShape";
inline constexpr const char* SelectionButton = "selectionButton";

}  // namespace game::keys
