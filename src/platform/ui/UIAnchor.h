#pragma once
// Keeps a UI object at a point of the screen's edge or corner, inside its safe
// area: its position in the file is an offset from the anchor (0..1 across and
// up the safe area).
#include "platform/scene/Component.h"

namespace eng {

class UIAnchor : public Component {
  RT_COMPONENT(UIAnchor)
 public:
  void readFields(FieldReader& f) override;
  void awake() override;
  void lateUpdate(float dt) override;
  /// Places the object now (also done every frame).
  void apply();

 private:
  Vec2 anchor_{0.5f, 0.5f};
  Vec2 offset_;
};

}  // namespace eng
