#pragma once
// The paint canvas: a picture on a mesh quad that the player uncovers or covers with a finger
// or the mouse. The picture lives in a CPU byte buffer (PaintBuffer); only the rectangle that
// changed is uploaded to the canvas's own drawing texture in the material's "_MainTex".
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CoverageEvent.h"
#include "canvas/DrawMode.h"
#include "canvas/PaintBuffer.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace eng {
class Camera;
class GameObject;
class MeshQuad;
class PixelTexture;
}  // namespace eng

namespace game {

class Masking : public eng::Component {
  RT_COMPONENT(Masking)
 public:
  static constexpr float BASE_WIDTH = 800.0f;
  static constexpr float BASE_HEIGHT = 480.0f;
  static constexpr int kMaxFingers = 20;

  // Editor fields.
  bool enableTouch = false;
  bool stopTouch = false;
  bool isInitialAlphaZero = false;
  unsigned paintLayerMask = 1;
  bool isFollowObject = false;
  eng::Ref<eng::GameObject> objectToFollow;
  bool connectBrushStokes = true;
  int brushSize = 24;
  bool realTimeTexUpdate = true;
  float textureUpdateSpeed = 0.1f;
  float brushAlphaStrength = 0.01f;
  DrawMode drawMode = DrawMode::Default;
  bool useLockArea = false;
  bool useMaskLayerOnly = false;
  bool useThreshold = false;
  bool getAreaSize = false;
  eng::Vec2 canvasSizeAdjust{0, 0};
  std::vector<std::string> customBrushes;  // image asset paths
  int selectedBrush = 0;
  std::string previewLineCircle;  // template name of the line preview's end markers
  bool snapLinesToGrid = false;
  int gridResolution = 128;
  float scaleAdjust = 1.0f;
  float resolutionScaler = 1.0f;
  bool overrideResolution = false;
  int overrideWidth = 1024;
  int overrideHeight = 768;

  // Kept by the canvas.
  std::string targetTexture = "_MainTex";
  Rgba8 clearColor{255, 255, 255, 255};
  float brushAlphaStrengthVal = 0.01f;
  float alphaLerpVal = 0.1f;
  float nextTextureUpdate = 0.0f;
  int gridSize = 10;
  int texWidth = 0;
  int texHeight = 0;
  bool usingClearingImage = false;
  bool textureNeedsUpdate = false;
  bool haveStartedLine = false;
  int firstClickX = 0;
  int firstClickY = 0;
  bool wasTouching = false;
  bool wentOutside = false;
  eng::Vec2 pixelUV, pixelUVOld;
  std::array<eng::Vec2, kMaxFingers> pixelUVs{}, pixelUVOlds{};
  eng::Ref<eng::GameObject> previewLineCircleStart, previewLineCircleEnd;

  /// The coverage notification: the share of the picture still transparent, -100..100.
  CanvasEvent<float> OnPrecentageAlphaChange;
  /// Declared for controls; the canvas never raises it (full area, filled area, percentage, point).
  CanvasEvent<int, int, float, eng::Vec2> AreaPaintedEvent;

  /// Reads the editor fields.
  void readFields(eng::FieldReader& f) override;
  /// Creation: camera, event-system check, validation, set-up.
  void awake() override;
  /// Pointer handling and the paced upload.
  void update(float dt) override;
  /// Drops the drawing texture and the buffers.
  void onDestroy() override;

  /// Writes the start-up console lines and corrects invalid override settings.
  void StartupValidation();
  /// Sets the canvas up from its fields and the material's current texture.
  void InitializeEverything();
  /// Clears to the clearing image, or to clearColor without one.
  void ClearImage(bool updateUndoBuffer = false);
  /// Restores the clearing image.
  void ClearImageWithImage();
  /// Alpha 0 everywhere, colours kept.
  void ClearImageWithAlphaZero();
  /// Reads the material's texture into the drawing texture and the clearing image.
  void ReadClearingImage();
  /// Puts a texture in the material and sets up again with it as the clearing image.
  void SetCanvasImage(std::shared_ptr<eng::PixelTexture> newTexture);
  /// A new texture holding the picture (the caller's to keep).
  std::shared_ptr<eng::PixelTexture> GetCanvasAsTexture() const;
  /// A new texture holding the screen pixels under the canvas (the caller's to keep); null without a screen.
  std::shared_ptr<eng::PixelTexture> GetScreenshot() const;
  /// Loads customBrushes[selectedBrush] as the brush image.
  void ReadCurrentCustomBrush();

  /// Circle stamp at canvas pixel (x, y).
  void DrawCircle(int x, int y);
  /// Line walk with circle stamps.
  void DrawLine(int startX, int startY, int endX, int endY);
  /// Line walk with circle stamps between float points.
  void DrawLine(eng::Vec2 start, eng::Vec2 end);
  /// Moves the line preview to canvas pixel (x, y).
  void DrawShapeLinePreview(int x, int y);
  /// The world point for canvas pixel (x, y), for a canvas centred on the origin.
  eng::Vec2 PixelToWorld(int x, int y) const;
  /// val snapped down to the grid.
  int SnapToGrid(int val) const;
  /// Brush size clamped into 1..999, with every derived value.
  void SetBrushSize(int newSize);
  /// Straight lines with a preview.
  void SetDrawModeLine() { drawMode = DrawMode::ShapeLines; }
  /// The circle brush.
  void SetDrawModeBrush() { drawMode = DrawMode::Default; }
  /// Flood fill (strokes only mark the picture for upload).
  void SetDrawModeFill() { drawMode = DrawMode::FloodFill; }
  /// The custom brush (its image must already be loaded).
  void SetDrawModeShapes() { drawMode = DrawMode::CustomBrush; }
  /// Pattern (strokes only mark the picture for upload).
  void SetDrawModePattern() { drawMode = DrawMode::Pattern; }
  /// Eraser (strokes only mark the picture for upload).
  void SetDrawModeEraser() { drawMode = DrawMode::Eraser; }
  /// The painting colour (its alpha is what the brushes paint).
  void SetPaintColor(Rgba8 newColor);
  /// Only brushAlphaStrengthVal changes; the brush's strength stays.
  void SetBrushAlphaStrength(float val) { brushAlphaStrengthVal = 255.0f / val; }

  /// Whether a finger (or the mouse) painted within the last few frames: a slow finger that skips
  /// a frame between moves is still painting, and the frame order of the canvas and whoever asks
  /// does not matter.
  bool painting() const;

  /// The picture and the routines that paint it.
  PaintBuffer& buffer() { return buf_; }
  /// The drawing texture (owned by the canvas).
  const std::shared_ptr<eng::PixelTexture>& drawingTexture() const { return drawingTexture_; }

 private:
  void UpdateTexture();
  void UpdateLineModePreviewObjects();
  void MousePaint();
  void TouchPaint();
  void finishMouseLine();
  void finishTouchLine();
  bool pointerRay(eng::Vec2 screen, eng::Vec2& canvasPos) const;
  void strokeAt(eng::Vec2 pos);
  void joinStroke(eng::Vec2& from, eng::Vec2 to);
  void hideLinePreview();

  PaintBuffer buf_;
  std::shared_ptr<eng::PixelTexture> drawingTexture_;
  std::shared_ptr<eng::PixelTexture> lastClearingImage_;
  eng::Ref<eng::GameObject> cam_;
  int lastFinger_ = 0;
  bool stroked_ = false;     // painted at least once since the canvas was made
  uint64_t strokeFrame_ = 0;  // the frame of the last stroke
  bool eventSystem_ = false;  // the scene has its "EventSystem" object
};

}  // namespace game
