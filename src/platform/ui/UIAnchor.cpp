#include "platform/ui/UIAnchor.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/UICanvas.h"

namespace eng {

RT_REGISTER_COMPONENT(UIAnchor)

void UIAnchor::readFields(FieldReader& f) { f.read("anchor", anchor_); }

void UIAnchor::awake() {
  offset_ = gameObject().localPosition();
  apply();
}

void UIAnchor::lateUpdate(float) { apply(); }

void UIAnchor::apply() {
  const Vec2 area = UICanvas::visibleSize(engine().layout());
  gameObject().setLocalPosition({(anchor_.x - 0.5f) * area.x + offset_.x, (anchor_.y - 0.5f) * area.y + offset_.y});
}

}  // namespace eng
