#pragma once
// What a stroke on the paint canvas does.
#include <cstdint>

namespace game {

enum class DrawMode : std::int32_t { Default = 0, CustomBrush = 1, FloodFill = 2, Pattern = 3, ShapeLines = 4, Eraser = 5 };

}  // namespace game
