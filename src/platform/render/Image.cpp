#include "platform/render/Image.h"

#include <algorithm>

namespace eng {

Image Image::downscaled(int maxSide) const {
  if (empty() || maxSide <= 0) return {};
  const int longer = std::max(width, height);
  if (longer <= maxSide) return *this;
  Image out;
  out.width = std::max(1, width * maxSide / longer);
  out.height = std::max(1, height * maxSide / longer);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  // Each output pixel averages the source pixels it covers, so a thumbnail keeps the fine detail's colour.
  for (int y = 0; y < out.height; ++y) {
    const int y0 = y * height / out.height, y1 = std::max(y0 + 1, (y + 1) * height / out.height);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = x * width / out.width, x1 = std::max(x0 + 1, (x + 1) * width / out.width);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += rgba[(static_cast<size_t>(sy) * width + sx) * 4 + c];
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 4; ++c)
        out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace eng
