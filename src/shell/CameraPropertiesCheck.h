#pragma once
// Fits the camera so the screen shows 10.24 world units across (and, on a
// screen wider than the design's 9:16, the whole design height): found by
// stepping the camera size once per screen shape, then reused from the store
// while the shape stays; a new shape (another device, a resized window, a
// foldable opened) is fitted again, also in a running scene.
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class CameraPropertiesCheck : public eng::Component {
  RT_COMPONENT(CameraPropertiesCheck)
 public:
  static constexpr float kTargetWidth = 10.24f;
  static constexpr float kTargetHeight = 18.2f;
  static constexpr float kStep = 0.01f;
  /// Stored sizes outside these are fitted again: the fitting gives 5.12 / (width / height), so
  /// this covers screens up to five times as long as they are wide, either way, with room over.
  static constexpr float kMinStoredSize = 1.0f;
  static constexpr float kMaxStoredSize = 26.0f;
  /// Shapes closer than this (relative) are the same: a pixel more or less keeps the stored size.
  static constexpr float kShapeTolerance = 0.005f;
  /// The fitted size, shared by every scene's fitting; 0 until known.
  static float cameraSize;

  void readFields(eng::FieldReader& f) override;
  void start() override;
  /// Fits again as soon as the screen's shape changes.
  void update(float dt) override;

  eng::Ref<eng::Camera> mainCam;
  eng::Ref<eng::GameObject> leftSide, rightSide;

 private:
  /// Takes the stored size when it was fitted to this shape; otherwise fits and stores.
  void fit();
  /// Steps the camera size to the target and stores it with the shape.
  void search(eng::Camera& cam);
  /// Puts the markers on the safe area's left and right edges; returns their distance.
  float placeMarkers(eng::Camera& cam);
  float distance() const;

  float fittedShape_ = 0.0f;  // the shape the camera has now; 0 before the first fit
};

}  // namespace game
