#pragma once
// Plain value types of the paint canvas's pixel routines (no engine types).
#include <cstdint>

namespace game {

/// An 8-bit-per-channel colour in the canvas's byte order.
struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  bool operator==(const Rgba8&) const = default;
};

/// A half-open pixel rectangle [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool operator==(const PixelRect&) const = default;
  /// True when the rectangle holds no pixel.
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  /// Grows this rectangle to hold `o` as well.
  void unite(const PixelRect& o);
};

}  // namespace game
