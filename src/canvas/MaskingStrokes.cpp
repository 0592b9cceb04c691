// The canvas's per-frame pointer handling: mouse and touch strokes, the shape-line mode and
// the paced upload.
#include <cmath>

#include "canvas/ByteMath.h"
#include "canvas/Masking.h"
#include "platform/Engine.h"
#include "platform/input/PointerRouter.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace game {

void Masking::update(float) {
  if (stopTouch) return;
  if (enableTouch) TouchPaint();
  else MousePaint();
  const float now = static_cast<float>(engine().time.time);
  if (textureNeedsUpdate && (realTimeTexUpdate || now > nextTextureUpdate)) {
    nextTextureUpdate = now + textureUpdateSpeed;
    UpdateTexture();
  }
}

bool Masking::pointerRay(eng::Vec2 screen, eng::Vec2& canvasPos) const {
  eng::GameObject* camObject = cam_.get();
  eng::Camera* cam = camObject ? camObject->get<eng::Camera>() : nullptr;
  if (!cam) return false;
  eng::Vec2 uv;
  if (!eng::PointerRouter::meshHit(engine(), cam->screenToWorld(screen), paintLayerMask, uv)) return false;
  canvasPos = {uv.x * static_cast<float>(texWidth), uv.y * static_cast<float>(texHeight)};
  return true;
}

bool Masking::painting() const {
  constexpr uint64_t kGraceFrames = 8;
  return !stopTouch && stroked_ && engine().frame() <= strokeFrame_ + kGraceFrames;
}

void Masking::strokeAt(eng::Vec2 pos) {
  stroked_ = true;
  strokeFrame_ = engine().frame();
  const int x = truncToInt(pos.x), y = truncToInt(pos.y);
  switch (drawMode) {
    case DrawMode::ShapeLines:
      DrawShapeLinePreview(snapLinesToGrid ? SnapToGrid(x) : x, snapLinesToGrid ? SnapToGrid(y) : y);
      break;
    case DrawMode::CustomBrush: buf_.drawCustomBrush(x, y); break;
    case DrawMode::Default: buf_.drawCircle(x, y); break;
    default: break;
  }
  textureNeedsUpdate = true;
}

void Masking::joinStroke(eng::Vec2& from, eng::Vec2 to) {
  if (!connectBrushStokes || !textureNeedsUpdate) return;
  if (drawMode == DrawMode::Default) buf_.drawLine(from.x, from.y, to.x, to.y);
  if (drawMode == DrawMode::CustomBrush) buf_.drawLineWithBrush(from.x, from.y, to.x, to.y);
  from = to;
  textureNeedsUpdate = true;
}

void Masking::MousePaint() {
  const eng::Input& in = engine().input;
  // Our UI has no keyboard-selected object, so only the pointer-over-UI test can stop a stroke.
  if (eventSystem_ && eng::PointerRouter::overUi(engine())) return;
  eng::Vec2 aim = in.pointerPosition();
  if (isFollowObject) {
    eng::GameObject* camObject = cam_.get();
    eng::Camera* cam = camObject ? camObject->get<eng::Camera>() : nullptr;
    if (eng::GameObject* target = objectToFollow.get(); target && cam) aim = cam->worldToScreen(target->position());
  }
  eng::Vec2 hitPos;
  if (in.pointerWentDown() && useLockArea && !pointerRay(aim, hitPos)) return;
  if (in.pointerHeld() || in.pointerWentDown()) {
    if (!pointerRay(aim, hitPos)) {
      wentOutside = true;
      return;
    }
    pixelUVOld = pixelUV;
    pixelUV = hitPos;
    if (wentOutside) {
      pixelUVOld = pixelUV;
      wentOutside = false;
    }
    strokeAt(pixelUV);
  }
  if (in.pointerWentDown()) {
    if (!pointerRay(aim, hitPos)) return;
    pixelUVOld = pixelUV;
  }
  joinStroke(pixelUVOld, pixelUV);
  if (in.pointerWentUp() && drawMode == DrawMode::ShapeLines) finishMouseLine();
}

void Masking::finishMouseLine() {
  haveStartedLine = false;
  hideLinePreview();
  const eng::Vec2 f{static_cast<float>(firstClickX), static_cast<float>(firstClickY)};
  const eng::Vec2 d = pixelUV - f;
  const float len = d.length();
  const eng::Vec2 e = (len > 0.0f ? d / len : eng::Vec2{0, 0}) * (static_cast<float>(brushSize) * 0.25f);
  const int ex = truncToInt(e.x), ey = truncToInt(e.y);
  int endX = truncToInt(pixelUV.x) + ex, endY = truncToInt(pixelUV.y) + ey;
  if (snapLinesToGrid) endX = SnapToGrid(endX), endY = SnapToGrid(endY);
  buf_.drawLine(firstClickX - ex, firstClickY - ey, endX, endY);
  textureNeedsUpdate = true;
}

void Masking::TouchPaint() {
  // Under a popup the touches read none: a finger on its switches paints nothing underneath.
  const auto& touches = engine().input.touches();
  for (const eng::Touch& t : touches)
    if (eventSystem_ && eng::PointerRouter::uiHit(engine(), t.position)) return;
  for (const eng::Touch& t : touches) {
    const int fid = t.fingerId;
    if (fid < 0 || fid >= kMaxFingers) continue;
    lastFinger_ = fid;
    auto& cur = pixelUVs[static_cast<std::size_t>(fid)];
    auto& old = pixelUVOlds[static_cast<std::size_t>(fid)];
    eng::Vec2 hitPos;
    if (t.phase == eng::TouchPhase::Began) {
      wasTouching = true;
      if (useLockArea) {
        if (!pointerRay(t.position, hitPos)) {
          wentOutside = true;
          return;
        }
        cur = hitPos;
        if (wentOutside) {
          old = cur;
          wentOutside = false;
        }
      }
    }
    if ((t.phase == eng::TouchPhase::Moved || t.phase == eng::TouchPhase::Began) && pointerRay(t.position, hitPos)) {
      old = cur;
      cur = hitPos;
      strokeAt(cur);
    }
    if (t.phase == eng::TouchPhase::Began) old = cur;
    joinStroke(old, cur);
  }
  if (wasTouching && touches.empty()) {
    wasTouching = false;
    if (drawMode == DrawMode::ShapeLines) finishTouchLine();
  }
}

void Masking::finishTouchLine() {
  haveStartedLine = false;
  hideLinePreview();
  eng::Vec2 end = pixelUVs[static_cast<std::size_t>(lastFinger_)];
  if (snapLinesToGrid)
    end = {static_cast<float>(SnapToGrid(truncToInt(end.x))), static_cast<float>(SnapToGrid(truncToInt(end.y)))};
  buf_.drawLine(static_cast<float>(firstClickX), static_cast<float>(firstClickY), end.x, end.y);
  textureNeedsUpdate = true;
}

}  // namespace game
