#include "platform/render/Graphic.h"

#include <cmath>

#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

bool Graphic::containsPoint(Vec2 layerPoint) const {
  const Vec2 local = gameObject().inverseTransformPoint(layerPoint);
  const Vec2 s = localSize();
  return std::fabs(local.x) <= s.x * 0.5f && std::fabs(local.y) <= s.y * 0.5f;
}

void Graphic::readGraphicFields(FieldReader& f) {
  f.read("color", color_);
  f.read("order", order_);
  f.read("raycastTarget", raycastTarget_);
}

}  // namespace eng
