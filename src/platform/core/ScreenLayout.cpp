#include "platform/core/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace eng {

ScreenLayout::ScreenLayout(Vec2 window, Insets insets) : window_(window), insets_(insets) {
  frame_ = {{0, 0}, window};
  if (window.y > 0 && window.x > window.y * kWidestFrame) {
    // Whole pixels, so the frame's edges are sharp.
    const float w = std::round(window.y * kWidestFrame);
    frame_ = {{std::floor((window.x - w) * 0.5f), 0}, {w, window.y}};
  }
  // The insets are the window's; a margin may already keep the frame clear of them.
  const float x0 = std::max(frame_.pos.x, insets.left), y0 = std::max(frame_.pos.y, insets.top);
  const float x1 = std::min(frame_.end().x, window.x - insets.right), y1 = std::min(frame_.end().y, window.y - insets.bottom);
  safe_ = {{x0, y0}, {std::max(1.0f, x1 - x0), std::max(1.0f, y1 - y0)}};
}

float ScreenLayout::unitsPerPixel() const {
  const Vec2 s = safe_.size;
  if (s.x <= 0 || s.y <= 0) return 1.0f;
  return std::max(kDesignWidth / s.x, kDesignHeight / s.y);
}

}  // namespace eng
