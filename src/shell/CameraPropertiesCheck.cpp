#include "shell/CameraPropertiesCheck.h"

#include <string>

#include "platform/Engine.h"
#include "platform/core/FloatText.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/SettingsKeys.h"

namespace game {

RT_REGISTER_COMPONENT(CameraPropertiesCheck)

float CameraPropertiesCheck::cameraSize = 0.0f;

void CameraPropertiesCheck::readFields(eng::FieldReader& f) {
  f.read("mainCam", mainCam);
  f.read("leftSide", leftSide);
  f.read("rightSide", rightSide);
}

float CameraPropertiesCheck::distance() const { return (rightSide->position() - leftSide->position()).length(); }

float CameraPropertiesCheck::placeMarkers(eng::Camera& cam) {
  const float width = engine().screenSize().x;
  leftSide->setPosition(cam.screenToWorld({0.0f, 0.0f}));
  rightSide->setPosition(cam.screenToWorld({width, 0.0f}));
  return distance();
}

void CameraPropertiesCheck::start() {
  eng::Engine& e = engine();
  eng::Camera* cam = mainCam.get();
  if (!cam || !leftSide || !rightSide) {
    eng::logError("CameraPropertiesCheck on " + gameObject().path() + ": mainCam, leftSide and rightSide must be set");
    return;
  }
  const float stored = e.store.getFloat(keys::CameraSize);
  if (stored != 0.0f) {
    // Written as this, NaN fails too.
    if (stored >= kMinStoredSize && stored <= kMaxStoredSize) {
      cameraSize = stored;
      cam->setOrthographicSize(cameraSize);
      eng::logInfo("Getting Player Pref");
      return;
    }
    eng::logWarning("CameraPropertiesCheck: the stored \"" + std::string(keys::CameraSize) + "\" " + eng::shortestFloatText(stored) +
                    " is outside " + eng::shortestFloatText(kMinStoredSize) + " to " + eng::shortestFloatText(kMaxStoredSize) +
                    "; fitting the camera again");
  }
  // Each step moves the visible width towards the target only for a positive size.
  if (cam->orthographicSize() <= 0.0f) cam->setOrthographicSize(eng::Camera::fitWidthSize(e.screenSize()));
  float d = placeMarkers(*cam);
  // Bounded: even a wildly wrong starting size is walked back within these steps.
  constexpr int kMaxSteps = 100000;
  int steps = 0;
  if (d < kTargetWidth) {
    float s = cam->orthographicSize();
    while (d < kTargetWidth && steps++ < kMaxSteps) {
      cam->setOrthographicSize(s + kStep);
      placeMarkers(*cam);
      d = distance();
      s = cam->orthographicSize();
    }
    cam->setOrthographicSize(s - kStep);
  } else if (d > kTargetWidth) {
    float s = cam->orthographicSize();
    while (d > kTargetWidth && steps++ < kMaxSteps) {
      cam->setOrthographicSize(s - kStep);
      d = placeMarkers(*cam);
      eng::logInfo(eng::shortestFloatText(d));
      s = cam->orthographicSize();
    }
    cam->setOrthographicSize(s + kStep);
  }
  cameraSize = cam->orthographicSize();
  e.store.setFloat(keys::CameraSize, cameraSize);
  eng::logInfo("Setting Player Pref");
  cam->setOrthographicSize(cameraSize);
}

}  // namespace game
