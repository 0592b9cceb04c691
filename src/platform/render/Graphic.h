#pragma once
// Base of everything drawn: sprite renderers, UI images, labels. Holds the
// colour and sorting order, and answers whether a point lies on it.
#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"

namespace eng {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  int sortingOrder() const { return order_; }
  void setSortingOrder(int order) { order_ = order; }
  /// Whether pointer presses may land on it (UI only).
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  /// Pushes what it draws this frame.
  virtual void collect(DrawList& list) const = 0;
  /// Its size in local units (before the object's scale).
  virtual Vec2 localSize() const = 0;
  /// Whether a point, in its layer's units, lies on its rectangle.
  bool containsPoint(Vec2 layerPoint) const;

 protected:
  void readGraphicFields(FieldReader& f);

  Color color_;
  int order_ = 0;
  bool raycastTarget_ = true;
};

}  // namespace eng
