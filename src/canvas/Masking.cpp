#include "canvas/Masking.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "canvas/ByteMath.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshQuad.h"
#include "platform/render/PixelTexture.h"
#include "platform/render/PixelTextureLoader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace game {

RT_REGISTER_COMPONENT(Masking)

namespace {

constexpr eng::Vec2 kHidden{99999.0f, 99999.0f};

eng::Color toColor(Rgba8 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

}  // namespace

void Masking::readFields(eng::FieldReader& f) {
  f.read("enableTouch", enableTouch);
  f.read("stopTouch", stopTouch);
  f.read("isInitialAlphaZero", isInitialAlphaZero);
  int mask = static_cast<int>(paintLayerMask);
  f.read("paintLayerMask", mask);
  paintLayerMask = static_cast<unsigned>(mask);
  f.read("isFollowObject", isFollowObject);
  f.read("objectToFollow", objectToFollow);
  f.read("connectBrushStokes", connectBrushStokes);
  if (f.has("paintColor")) {
    eng::Color c;
    f.read("paintColor", c);
    const auto byte = eng::Color::toByte;
    buf_.paintColor = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
  f.read("brushSize", brushSize);
  f.read("realTimeTexUpdate", realTimeTexUpdate);
  f.read("textureUpdateSpeed", textureUpdateSpeed);
  f.read("brushAlphaStrength", brushAlphaStrength);
  int mode = static_cast<int>(drawMode);
  f.read("drawMode", mode);
  if (mode < 0 || mode > 5) {
    f.error("drawMode must be 0..5");
    mode = 0;
  }
  drawMode = static_cast<DrawMode>(mode);
  f.read("useLockArea", useLockArea);
  f.read("useMaskLayerOnly", useMaskLayerOnly);
  f.read("useThreshold", useThreshold);
  f.read("getAreaSize", getAreaSize);
  f.read("canvasSizeAdjust", canvasSizeAdjust);
  f.read("customBrushes", customBrushes);
  f.read("selectedBrush", selectedBrush);
  f.read("previewLineCircle", previewLineCircle);
  f.read("snapLinesToGrid", snapLinesToGrid);
  f.read("gridResolution", gridResolution);
  f.read("scaleAdjust", scaleAdjust);
  f.read("resolutionScaler", resolutionScaler);
  f.read("overrideResolution", overrideResolution);
  f.read("overrideWidth", overrideWidth);
  f.read("overrideHeight", overrideHeight);
}

void Masking::awake() {
  buf_.onCoverage = [this](float v) { OnPrecentageAlphaChange.raise(v); };
  if (eng::Camera* cam = engine().mainCamera()) cam_ = &cam->gameObject();
  eventSystem_ = engine().world.find("EventSystem") != nullptr;
  if (!eventSystem_) {
    eng::logError("Masking (" + gameObject().path() +
                  "): the scene has no \"EventSystem\" object; painting is not stopped by the UI and the UI will have problems");
  }
  StartupValidation();
  InitializeEverything();
}

void Masking::StartupValidation() {
  auto* quad = gameObject().get<eng::MeshQuad>();
  if (!cam_) eng::logError("MainCamera not founded, you must have 1 camera active & tagged as MainCamera");
  if (!quad || !quad->material().hasProperty(targetTexture))
    eng::logError("Fatal error: Current shader doesn't have a property: '" + targetTexture + "'");
  if (getAreaSize && (!useThreshold || !useMaskLayerOnly))
    eng::logWarning("getAreaSize is enabled, but both useThreshold or useMaskLayerOnly are not enabled, getAreaSize might not work");
  if (paintLayerMask == 0) eng::logWarning("paintLayerMask is set to 'nothing', assign same layer where the drawing canvas is");
  if (overrideResolution && static_cast<unsigned>(overrideWidth) > 8192u) {
    eng::logWarning("Invalid overrideWidth:" + std::to_string(overrideWidth));
    overrideWidth = std::clamp(overrideWidth, 1, 8192);
  }
  if (overrideResolution && static_cast<unsigned>(overrideHeight) > 8192u) {
    eng::logWarning("Invalid overrideHeight:" + std::to_string(overrideHeight));
    overrideHeight = std::clamp(overrideHeight, 1, 8192);
  }
  if (overrideResolution && resolutionScaler != 1.0f) {
    eng::logWarning("Cannot use resolutionScaler with OverrideResolution, setting resolutionScaler to default (1)");
    resolutionScaler = 1.0f;
  }
}

void Masking::InitializeEverything() {
  auto* quad = gameObject().get<eng::MeshQuad>();
  // 1. Line preview.
  if (auto* line = gameObject().get<eng::LineRenderer>()) {
    line->setPoint(0, kHidden);
    line->setPoint(1, kHidden);
    if (!previewLineCircle.empty()) {
      for (auto* marker : {&previewLineCircleStart, &previewLineCircleEnd}) {
        if (!*marker) *marker = eng::Ref<eng::GameObject>(engine().scenes.instantiate(previewLineCircle));
        if (eng::GameObject* m = marker->get()) m->setPosition(kHidden);
      }
    }
    UpdateLineModePreviewObjects();
  }
  // 2. Brush values (the line-walk spacing is left as it is).
  buf_.brushSize = brushSize;
  buf_.deriveBrushShape();
  buf_.brushAlphaStrength = brushAlphaStrength;
  buf_.useLockArea = useLockArea;
  brushAlphaStrengthVal = 255.0f / brushAlphaStrength;
  alphaLerpVal = static_cast<float>(buf_.paintColor.a) / brushAlphaStrengthVal;
  UpdateLineModePreviewObjects();
  // 4. The size adjustment follows the screen height (and compounds with every set-up).
  const eng::Vec2 screen = engine().screenSize();
  canvasSizeAdjust = canvasSizeAdjust * (scaleAdjust * (screen.y * 0.0020833334f));
  pixelUVs.fill({});
  pixelUVOlds.fill({});
  if (connectBrushStokes)
    eng::logWarning("Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh borders wrapping");
  if (!quad || !quad->hasCollider())
    eng::logError("Masking (" + gameObject().path() + "): the canvas object has no collider; pointer rays cannot reach the canvas");
  if (!quad || !quad->hasMesh())
    eng::logWarning("Masking (" + gameObject().path() + "): the canvas object has no mesh; the canvas will not be visible");
  // 9. Canvas size.
  if (overrideResolution) {
    if (overrideHeight < 0 || overrideHeight > 4096 || overrideWidth < 0 || overrideWidth > 4096)
      eng::logError("overrideWidth or overrideWidth is invalid - clamping to 4 or 4096");
    texWidth = std::clamp(overrideWidth, 4, 4096);
    texHeight = std::clamp(overrideHeight, 4, 4096);
  } else {
    const float w = resolutionScaler * screen.x, h = resolutionScaler * screen.y;
    texWidth = std::clamp(truncToInt(canvasSizeAdjust.x + w), 1, 16384);
    texHeight = std::clamp(truncToInt(canvasSizeAdjust.y + h), 1, 16384);
  }
  // 10. Texture and buffers. A material that still holds our own drawing texture gets the
  // last clearing image back instead of a read of the canvas itself.
  std::shared_ptr<eng::PixelTexture> source = quad ? quad->material().texture(targetTexture) : nullptr;
  if (source && source == drawingTexture_) source = lastClearingImage_;
  if (!source && usingClearingImage) source = lastClearingImage_;
  if (source) {
    usingClearingImage = true;
    lastClearingImage_ = source;
    if (overrideResolution)
      eng::logWarning("overrideResolution is not used, when canvas texture is assiged to material, we need to use the texture size");
    texWidth = source->width();
    texHeight = source->height();
  }
  buf_.resize(texWidth, texHeight);
  buf_.clearPixels.clear();
  drawingTexture_ = std::make_shared<eng::PixelTexture>(texWidth, texHeight);
  if (source) {
    if (quad) quad->material().setTexture(targetTexture, source);  // read the image, never our own canvas
    ReadClearingImage();
  }
  if (quad) quad->material().setTexture(targetTexture, drawingTexture_);
  drawingTexture_->pointFilter = true;
  drawingTexture_->clampWrap = true;
  buf_.lockMaskPixels.clear();
  if (useLockArea) buf_.lockMaskPixels.assign(buf_.pixels().size(), 0);
  gridSize = gridResolution != 0 ? texWidth / gridResolution : 0;
  if (drawMode == DrawMode::CustomBrush) ReadCurrentCustomBrush();
  ClearImage(false);
  if (isInitialAlphaZero) ClearImageWithAlphaZero();
}

void Masking::ReadClearingImage() {
  auto* quad = gameObject().get<eng::MeshQuad>();
  std::shared_ptr<eng::PixelTexture> t = quad ? quad->material().texture(targetTexture) : nullptr;
  if (!t || t == drawingTexture_) t = lastClearingImage_;
  if (!t || t->width() != texWidth || t->height() != texHeight || !drawingTexture_) return;
  drawingTexture_->loadRawData(t->pixels().data(), t->pixels().size());
  buf_.clearPixels = drawingTexture_->pixels();
}

void Masking::ClearImage(bool) {
  if (usingClearingImage && buf_.hasClearingImage()) {
    ClearImageWithImage();
    return;
  }
  buf_.fill(clearColor);
  UpdateTexture();
}

void Masking::ClearImageWithImage() {
  if (!buf_.hasClearingImage() || !drawingTexture_) return;
  buf_.copyClearingImage();
  drawingTexture_->loadRawData(buf_.clearPixels.data(), buf_.clearPixels.size());
  (void)buf_.takeDirty();
}

void Masking::ClearImageWithAlphaZero() {
  buf_.clearAlpha();
  if (drawingTexture_) drawingTexture_->loadRawData(buf_.pixels().data(), buf_.pixels().size());
  (void)buf_.takeDirty();
}

void Masking::UpdateTexture() {
  textureNeedsUpdate = false;
  const PixelRect r = buf_.takeDirty();
  if (drawingTexture_) drawingTexture_->uploadRegion(buf_.pixels().data(), r.x0, r.y0, r.x1, r.y1);
}

void Masking::SetCanvasImage(std::shared_ptr<eng::PixelTexture> newTexture) {
  if (auto* quad = gameObject().get<eng::MeshQuad>()) quad->material().setTexture(targetTexture, newTexture);
  if (newTexture) lastClearingImage_ = newTexture;
  InitializeEverything();
}

std::shared_ptr<eng::PixelTexture> Masking::GetCanvasAsTexture() const {
  const int w = truncToInt(static_cast<float>(texWidth) / resolutionScaler);
  const int h = truncToInt(static_cast<float>(texHeight) / resolutionScaler);
  auto t = std::make_shared<eng::PixelTexture>(w, h);
  t->loadRawData(buf_.pixels().data(), buf_.pixels().size());
  return t;
}

std::shared_ptr<eng::PixelTexture> Masking::GetScreenshot() const {
  eng::Engine& e = engine();
  const auto* quad = gameObject().get<eng::MeshQuad>();
  eng::Camera* cam = e.mainCamera();
  if (!quad || !cam || !e.captureScreen) return nullptr;
  // Corners top-left, bottom-right and top-right, on screen (y down).
  const auto v = quad->vertices();
  const eng::Vec2 s0 = cam->worldToScreen(v[0]), s2 = cam->worldToScreen(v[2]), s3 = cam->worldToScreen(v[3]);
  const int w = truncToInt(s2.x - s0.x), h = truncToInt(s2.y - s3.y);
  if (w <= 0 || h <= 0) return nullptr;
  std::vector<std::uint8_t> rows;
  if (!e.captureScreen(truncToInt(s0.x), truncToInt(s3.y), w, h, rows)) return nullptr;
  // The screen reads top row first; a texture's row 0 is its bottom.
  std::vector<std::uint8_t> flipped(rows.size());
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(&rows[static_cast<std::size_t>(h - 1 - y) * stride], stride, &flipped[static_cast<std::size_t>(y) * stride]);
  auto t = std::make_shared<eng::PixelTexture>(w, h);
  t->loadRawData(flipped.data(), flipped.size());
  return t;
}

void Masking::ReadCurrentCustomBrush() {
  if (selectedBrush < 0 || selectedBrush >= static_cast<int>(customBrushes.size())) {
    eng::logWarning("Masking (" + gameObject().path() + "): selectedBrush " + std::to_string(selectedBrush) +
                    " has no brush image");
    buf_.loadCustomBrush(nullptr, 0, 0);
    return;
  }
  auto img = eng::loadPixelTexture(customBrushes[static_cast<std::size_t>(selectedBrush)]);
  if (!img) {
    eng::logWarning("Masking (" + gameObject().path() + "): cannot read the brush image '" +
                    customBrushes[static_cast<std::size_t>(selectedBrush)] + "'");
    buf_.loadCustomBrush(nullptr, 0, 0);
    return;
  }
  buf_.loadCustomBrush(img->pixels().data(), img->width(), img->height());
}

void Masking::onDestroy() {
  auto* quad = gameObject().get<eng::MeshQuad>();
  if (quad && drawingTexture_ && quad->material().texture(targetTexture) == drawingTexture_)
    quad->material().setTexture(targetTexture, nullptr);
  drawingTexture_.reset();
  buf_.resize(0, 0);
  buf_.clearPixels.clear();
  buf_.lockMaskPixels.clear();
}

void Masking::DrawCircle(int x, int y) { buf_.drawCircle(x, y); }
void Masking::DrawLine(int startX, int startY, int endX, int endY) { buf_.drawLine(startX, startY, endX, endY); }
void Masking::DrawLine(eng::Vec2 start, eng::Vec2 end) { buf_.drawLine(start.x, start.y, end.x, end.y); }

int Masking::SnapToGrid(int val) const { return gridSize == 0 ? val : val - val % gridSize; }

eng::Vec2 Masking::PixelToWorld(int x, int y) const {
  const auto* quad = gameObject().get<eng::MeshQuad>();
  const eng::Vec2 s = quad ? quad->boundsSize() : eng::Vec2{0, 0};
  return {s.x * (static_cast<float>(x) / static_cast<float>(texWidth) - 0.5f),
          s.y * (static_cast<float>(y) / static_cast<float>(texHeight) - 0.5f)};
}

void Masking::SetBrushSize(int newSize) {
  const int n = std::clamp(newSize, 1, 999);
  brushSize = n;
  buf_.brushSize = n;
  buf_.deriveBrushShape();
  buf_.brushSizeDiv4 = n / 4;
  UpdateLineModePreviewObjects();
}

void Masking::SetPaintColor(Rgba8 newColor) {
  buf_.paintColor = newColor;
  brushAlphaStrengthVal = 255.0f / brushAlphaStrength;
  alphaLerpVal = static_cast<float>(newColor.a) / brushAlphaStrengthVal;
  UpdateLineModePreviewObjects();
}

void Masking::UpdateLineModePreviewObjects() {
  // Widths are canvas pixels turned into world units, so the preview matches the brush on screen.
  const auto* quad = gameObject().get<eng::MeshQuad>();
  const float pxToWorld = quad && texWidth > 0 ? quad->boundsSize().x / static_cast<float>(texWidth) : 0.01f;
  const eng::Color c = toColor(buf_.paintColor);
  if (auto* line = gameObject().get<eng::LineRenderer>()) {
    line->startColor = line->endColor = c;
    line->startWidth = line->endWidth = static_cast<float>(brushSize + brushSize) / resolutionScaler * pxToWorld;
  }
  for (auto* marker : {&previewLineCircleEnd, &previewLineCircleStart}) {
    eng::GameObject* m = marker->get();
    if (!m) continue;
    if (auto* sprite = m->get<eng::SpriteRenderer>()) sprite->setColor(c);
    const float s = static_cast<float>(brushSize) * 0.8f / resolutionScaler * pxToWorld;
    m->setLocalScale({s, s});
  }
}

void Masking::hideLinePreview() {
  if (auto* line = gameObject().get<eng::LineRenderer>()) {
    line->setPoint(0, kHidden);
    line->setPoint(1, kHidden);
  }
  for (auto* marker : {&previewLineCircleStart, &previewLineCircleEnd})
    if (eng::GameObject* m = marker->get()) m->setPosition(kHidden);
}

void Masking::DrawShapeLinePreview(int x, int y) {
  const eng::Vec2 w = PixelToWorld(x, y);
  auto* line = gameObject().get<eng::LineRenderer>();
  if (haveStartedLine) {
    if (line) line->setPoint(1, w);
    if (eng::GameObject* m = previewLineCircleEnd.get()) m->setPosition(w);
    return;
  }
  haveStartedLine = true;
  firstClickX = x;
  firstClickY = y;
  if (line) line->setPoint(0, w);
  if (eng::GameObject* m = previewLineCircleStart.get()) m->setPosition(w);
}

}  // namespace game
