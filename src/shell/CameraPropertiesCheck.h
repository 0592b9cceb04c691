#pragma once
// Fits the camera so the screen shows 10.24 world units across: found once
// per installation by stepping the camera size, then reused from the store.
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class CameraPropertiesCheck : public eng::Component {
  RT_COMPONENT(CameraPropertiesCheck)
 public:
  static constexpr float kTargetWidth = 10.24f;
  static constexpr float kStep = 0.01f;
  /// Stored sizes outside these are fitted again: the fitting gives 5.12 / (width / height), so
  /// this covers screens up to five times as long as they are wide, either way, with room over.
  static constexpr float kMinStoredSize = 1.0f;
  static constexpr float kMaxStoredSize = 26.0f;
  /// The fitted size, shared by every scene's fitting; 0 until known.
  static float cameraSize;

  void readFields(eng::FieldReader& f) override;
  void start() override;

  eng::Ref<eng::Camera> mainCam;
  eng::Ref<eng::GameObject> leftSide, rightSide;

 private:
  /// Puts the markers on the screen's left and right edges; returns their distance.
  float placeMarkers(eng::Camera& cam);
  float distance() const;
};

}  // namespace game
