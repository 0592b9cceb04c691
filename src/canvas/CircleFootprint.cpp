/*
 * Turns the circle test into one horizontal span per row, clipped to the brush square.
 */
#include "canvas/CircleFootprint.h"

#include <cmath>
#include <cstdint>

namespace game {

void CircleFootprint::build(int size, int radiusSq) {
  size_ = size;
  radiusSq_ = radiusSq;
  // Rows start as the empty span 0..-1, which rows outside the circle keep.
  left_.assign(static_cast<unsigned>(2 * size), 0);
  right_.assign(static_cast<unsigned>(2 * size), -1);
  for (int row = 0; row < 2 * size; ++row) {
    const std::int64_t dy = row - size;
    const std::int64_t room = radiusSq - dy * dy;
    if (room < 0) continue;
    // Largest m with m² <= room, corrected after the floating-point root.
    std::int64_t m = static_cast<std::int64_t>(std::sqrt(static_cast<double>(room)));
    while (m * m > room) --m;
    while ((m + 1) * (m + 1) <= room) ++m;
    // The square has one column fewer on the right: size 3 with radiusSq 9 gives the middle row m
    // = 3, clipped to -3..2.
    const std::int64_t lo = m > size ? -size : -m;
    const std::int64_t hi = m > size - 1 ? size - 1 : m;
    left_[static_cast<unsigned>(row)] = static_cast<int>(lo);
    right_[static_cast<unsigned>(row)] = static_cast<int>(hi);
  }
}

}  // namespace game
