#include "platform/render/LineRenderer.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace eng {

RT_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::readFields(FieldReader& f) {
  readGraphicFields(f);
  startColor = endColor = color_;
  f.read("startColor", startColor);
  f.read("endColor", endColor);
  f.read("start", points_[0]);
  f.read("end", points_[1]);
  f.read("startWidth", startWidth);
  f.read("endWidth", endWidth);
}

void LineRenderer::collect(DrawList& list) const {
  DrawItem item;
  item.kind = DrawItem::Kind::Line;
  item.order = order_;
  item.center = points_[0];
  item.end = points_[1];
  item.size = {startWidth, endWidth};
  item.color = startColor;
  item.endColor = endColor;
  list.push(item);
}

}  // namespace eng
