#pragma once
// Where the game shows in its window. A portrait window is all the game's; a
// wider one (landscape, a square foldable) shows it as a centred 3:4 portrait
// between decorated margins. Inside that frame the safe area (the frame less
// the device's cut-outs and rounded corners) is what the game lays out to be
// seen whole and reached: the design area (10.24 x 18.2 units) fits in it,
// centred, and edge-anchored buttons stay within it.
#include "platform/core/Math.h"

namespace eng {

/// Pixels kept clear at each edge of the window.
struct Insets {
  float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;
  bool operator==(const Insets&) const = default;
};

class ScreenLayout {
 public:
  /// The design area every shape shows whole, in world and UI units.
  static constexpr float kDesignWidth = 10.24f;
  static constexpr float kDesignHeight = 18.2f;
  /// The widest frame (width / height) the game is laid out for.
  static constexpr float kWidestFrame = 3.0f / 4.0f;

  ScreenLayout() = default;
  ScreenLayout(Vec2 window, Insets insets);

  Vec2 window() const { return window_; }
  Insets insets() const { return insets_; }
  /// The part of the window the game draws in, in window pixels (origin top-left).
  Rect frame() const { return frame_; }
  /// The frame less the insets.
  Rect safe() const { return safe_; }
  /// Whether the window shows margins beside the frame.
  bool hasMargins() const { return frame_.size.x < window_.x; }
  /// Design units (UI units, and world units at the fitted camera) per pixel.
  float unitsPerPixel() const;
  /// The safe area's width / height: the shape the camera is fitted to.
  float shape() const { return safe_.size.y > 0 ? safe_.size.x / safe_.size.y : 1.0f; }

 private:
  Vec2 window_{540, 960};
  Insets insets_;
  Rect frame_{{0, 0}, {540, 960}};
  Rect safe_{{0, 0}, {540, 960}};
};

}  // namespace eng
