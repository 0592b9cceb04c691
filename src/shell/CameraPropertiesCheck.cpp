#include "shell/CameraPropertiesCheck.h"

#include <cmath>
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

namespace {

bool sameShape(float a, float b) {
  return a > 0.0f && b > 0.0f && std::fabs(a / b - 1.0f) < CameraPropertiesCheck::kShapeTolerance;
}

}  // namespace

void CameraPropertiesCheck::readFields(eng::FieldReader& f) {
  f.read("mainCam", mainCam);
  f.read("leftSide", leftSide);
  f.read("rightSide", rightSide);
}

float CameraPropertiesCheck::distance() const { return (rightSide->position() - leftSide->position()).length(); }

float CameraPropertiesCheck::placeMarkers(eng::Camera& cam) {
  const eng::Rect safe = engine().layout().safe();
  leftSide->setPosition(cam.screenToWorld({safe.pos.x, safe.pos.y}));
  rightSide->setPosition(cam.screenToWorld({safe.pos.x + safe.size.x, safe.pos.y}));
  return distance();
}

void CameraPropertiesCheck::start() {
  if (!mainCam || !leftSide || !rightSide) {
    eng::logError("CameraPropertiesCheck on " + gameObject().path() + ": mainCam, leftSide and rightSide must be set");
    return;
  }
  fit();
}

void CameraPropertiesCheck::update(float) {
  if (fittedShape_ > 0.0f && mainCam && leftSide && rightSide && !sameShape(engine().layout().shape(), fittedShape_))
    fit();
}

void CameraPropertiesCheck::fit() {
  eng::Engine& e = engine();
  eng::Camera& cam = *mainCam;
  const float shape = e.layout().shape();
  fittedShape_ = shape;
  const float stored = e.store.getFloat(keys::CameraSize);
  if (stored != 0.0f) {
    // Written as this, NaN fails too.
    if (!(stored >= kMinStoredSize && stored <= kMaxStoredSize)) {
      eng::logWarning("CameraPropertiesCheck: the stored \"" + std::string(keys::CameraSize) + "\" " + eng::shortestFloatText(stored) +
                      " is outside " + eng::shortestFloatText(kMinStoredSize) + " to " + eng::shortestFloatText(kMaxStoredSize) +
                      "; fitting the camera again");
    } else if (sameShape(e.store.getFloat(keys::CameraShape), shape)) {
      cameraSize = stored;
      cam.setOrthographicSize(cameraSize);
      eng::logInfo("Getting Player Pref");
      return;
    }
  }
  search(cam);
}

void CameraPropertiesCheck::search(eng::Camera& cam) {
  eng::Engine& e = engine();
  // Each step moves the visible width towards the target only for a positive size.
  if (cam.orthographicSize() <= 0.0f) cam.setOrthographicSize(eng::Camera::fitSize(e.layout()));
  float d = placeMarkers(cam);
  // Bounded: even a wildly wrong starting size is walked back within these steps.
  constexpr int kMaxSteps = 100000;
  int steps = 0;
  if (d < kTargetWidth) {
    float s = cam.orthographicSize();
    while (d < kTargetWidth && steps++ < kMaxSteps) {
      cam.setOrthographicSize(s + kStep);
      placeMarkers(cam);
      d = distance();
      s = cam.orthographicSize();
    }
    cam.setOrthographicSize(s - kStep);
  } else if (d > kTargetWidth) {
    float s = cam.orthographicSize();
    while (d > kTargetWidth && steps++ < kMaxSteps) {
      cam.setOrthographicSize(s - kStep);
      d = placeMarkers(cam);
      eng::logInfo(eng::shortestFloatText(d));
      s = cam.orthographicSize();
    }
    cam.setOrthographicSize(s + kStep);
  }
  // Wider than the design's 9:16, the width alone would cut the design's top and bottom: the
  // same steps go on out until the whole design height shows.
  for (float s = cam.orthographicSize(); 2.0f * s < kTargetHeight && steps++ < kMaxSteps;) {
    s += kStep;
    cam.setOrthographicSize(s);
  }
  cameraSize = cam.orthographicSize();
  e.store.setFloat(keys::CameraSize, cameraSize);
  e.store.setFloat(keys::CameraShape, fittedShape_);
  eng::logInfo("Setting Player Pref");
  cam.setOrthographicSize(cameraSize);
}

}  // namespace game
