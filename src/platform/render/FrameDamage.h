#pragma once
// What of the screen a frame must redraw: the frame's drawn shapes against the
// last drawn frame's, where any difference in place or look marks both the old
// and the new place. A frame like the last one redraws nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class FrameDamage {
 public:
  struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    float area() const { return (x1 - x0) * (y1 - y0); }
  };
  /// One drawn thing of a frame, in draw order.
  struct Shape {
    Box box;        // every pixel it may touch, on screen
    uint64_t look;  // everything else that decides its pixels
    // Drawn the same when cut by a clip rectangle. A scaled picture is not (its
    // cut edge samples anew): any redraw touching it takes it whole.
    bool clipsExactly;
    // Under an idle swell: a change of at most kSwellWaitPx (its next step) may wait.
    bool swells = false;
    // Which drawn thing it is from frame to frame: its graphic and its place among that graphic's
    // items. Lists of different lengths are compared by it; all different, or they are not at all.
    uint64_t id = 0;
    // What it hides whatever is drawn under it: pixels it paints opaque (empty: none).
    Box cover{};
  };
  static constexpr float kSwellWaitPx = 3.0f;

  /// Takes this frame's shapes, against those of the last frame drawn; the screen
  /// areas to redraw are then in boxes(), unless full() (the first frame, a list
  /// of things whose order changed, most of the screen). A thing that appeared or
  /// went marks its place.
  void update(std::vector<Shape> shapes, float screenW, float screenH);
  /// This frame is drawn: what is on screen now is what update() was given.
  void commit();
  /// Only places changed (nothing appeared, went or changed its look), none of
  /// its edges by more than this many pixels: 0 for an unchanged frame, a huge
  /// number when more than places changed.
  float largestStep() const { return step_; }
  /// The next frame redraws everything: the screen was lost, or changed otherwise.
  void invalidate() { valid_ = false; }
  bool full() const { return full_; }
  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  void add(Box b, bool whole = false);
  /// For each of `shapes`, the index of the same thing among the last drawn frame's (-1: it is
  /// new); false when the two cannot be paired.
  bool match(const std::vector<Shape>& shapes, std::vector<ptrdiff_t>& from) const;

  std::vector<Shape> last_, next_;
  std::vector<Box> boxes_;
  float step_ = 0;
  bool full_ = true;
  bool valid_ = false;
};

}  // namespace eng
