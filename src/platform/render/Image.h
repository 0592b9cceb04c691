#pragma once
// A picture in memory: RGBA bytes, 4 a pixel, top row first (as a PNG holds it).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4; }
  /// The picture shrunk (box filter, proportions kept) so its longer side is at most `maxSide`.
  Image downscaled(int maxSide) const;
};

}  // namespace eng
