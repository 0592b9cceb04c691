#pragma once
// Keeps the canvas's last coverage value where a scene controller can read it every frame;
// listens to the Masking on its own object while enabled.
#include "platform/scene/Component.h"

namespace game {

class MaskingHandler : public eng::Component {
  RT_COMPONENT(MaskingHandler)
 public:
  /// The last coverage value received.
  float value = 0.0f;

  /// Reads `value`.
  void readFields(eng::FieldReader& f) override;
  /// Writes "Enable" and subscribes to the canvas on this object.
  void onEnable() override;
  /// Writes "disable" and unsubscribes.
  void onDisable() override;
  /// Stores the announced coverage value.
  void OnValueChange(float percentage) { value = percentage; }
};

}  // namespace game
