#pragma once
// A straight line between two world points, with a colour and a width at each end.
#include "platform/render/Graphic.h"

namespace eng {

class LineRenderer : public Graphic {
  RT_COMPONENT(LineRenderer)
 public:
  /// Reads the two points, the widths and the colours.
  void readFields(FieldReader& f) override;
  /// Pushes the line.
  void collect(DrawList& list) const override;
  /// A line has no rectangle of its own.
  Vec2 localSize() const override { return {0, 0}; }
  /// Point 0 or 1, in world units.
  Vec2 point(int index) const { return points_[index & 1]; }
  /// Moves point 0 or 1.
  void setPoint(int index, Vec2 world) { points_[index & 1] = world; }
  Color startColor = {1, 1, 1, 1};
  Color endColor = {1, 1, 1, 1};
  float startWidth = 0.1f;
  float endWidth = 0.1f;

 private:
  Vec2 points_[2];
};

}  // namespace eng
