#pragma once
// A rectangle collider. Without an explicit size it takes the size of the
// object's sprite (or 1 x 1 when the object has none), re-read every time,
// so a sprite swap resizes it.
#include <optional>

#include "platform/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2D {
  RT_COMPONENT(BoxCollider2D)
 public:
  void readFields(FieldReader& f) override;
  bool overlapPoint(Vec2 world) const override;
  Outline outline() const override;
  /// Width and height in local units, before the object's scale.
  Vec2 size() const;
  void setSize(Vec2 s) { size_ = s; }

 private:
  std::optional<Vec2> size_;
};

}  // namespace eng
