#pragma once
// Draws the world and the UI layer: into a window (accelerated renderer
// where there is one) or, headless, into an offscreen surface with SDL's
// software renderer. Owns the window, the text textures and the font.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Image.h"

namespace eng {

class Engine;
class GameObject;
class PixelTexture;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Opens a resizable window; false (with a console error) when it cannot.
  bool openWindow(const std::string& title, int width, int height, bool forceSoftware);
  /// Draws into an offscreen surface of this size with the software renderer.
  bool openHeadless(int width, int height);
  /// The drawable size in pixels.
  Vec2 outputSize() const;
  /// Draws one frame of the engine's world and presents it. While a picture the frame shows is
  /// not ready (missing, or blurred by upscaling) it draws nothing and answers false, the last
  /// frame staying on screen; told to wait, it waits for those pictures instead. Drawing changes
  /// only, a slow motion may wait for a later frame, unless told to wait.
  bool render(Engine& engine, bool waitForPictures = false);
  /// A frame not drawn (headless): its pictures are picked as a drawn one's would be, so pictures
  /// are asked for, kept and freed as on a device.
  void pickUndrawn(Engine& engine);
  /// Draws the objects (with their children) alone into a w x h picture centred on the world point
  /// `centre`, `pixelsPerUnit` pixels a world unit, over the main camera's background; the screen is
  /// untouched. Waits for any picture not ready (at the screen's scale there is none to wait for).
  /// A w x h `shown` takes the picture too, the very texture drawn into its GPU copy (no upload).
  bool renderObjects(Engine& engine, const std::vector<const GameObject*>& objects, Vec2 centre, float pixelsPerUnit,
                     int w, int h, Image& out, PixelTexture* shown = nullptr);
  /// Reads a rectangle of what the last frame drew as RGBA rows, top row first.
  bool readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba);
  /// Saves what the last frame drew as a PNG: the top-left `size` of the output (all of it when 0).
  bool screenshot(const std::filesystem::path& file, Vec2 size = {});
  /// Milliseconds the last render call took (drawing only).
  double lastRenderMs() const { return lastMs_; }
  /// Name of the SDL render driver in use.
  std::string driverName() const;
  /// Frames a second of the display the window is on (60 where it does not say).
  int refreshRate() const;
  /// Releases textures held in the engine's sprite cache (before the engine goes).
  void detach(Engine& engine);
  /// On (a window): a frame redraws only what changed since the last one, and
  /// one like the last is neither drawn nor shown. Off: every frame is drawn whole.
  void setDrawChanges(bool on) { drawChanges_ = on; }
  /// The next frame is drawn whole (the window was uncovered or resized).
  void invalidate();
  /// Memory is low: frees the sprite pictures and texts the last frame shown did not draw.
  void freeUnseen(Engine& engine);
  /// The render device lost its textures (or its targets' pixels): every texture is destroyed and
  /// made again, and the next frame waits for its pictures and is drawn whole. Headless, where no
  /// device is lost, the loss is made real: the renderer is made anew and the screen wiped.
  void deviceLost(Engine& engine);
  /// Frames with nothing to draw, and frames drawn in part, since the start.
  long unchangedFrames() const { return unchangedFrames_; }
  long partFrames() const { return partFrames_; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  double lastMs_ = 0.0;
  bool drawChanges_ = false;
  long unchangedFrames_ = 0, partFrames_ = 0;
};

}  // namespace eng
