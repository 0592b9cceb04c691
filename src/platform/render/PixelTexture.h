#pragma once
// A texture whose RGBA pixels (4 bytes per pixel, row 0 at v = 0) live in CPU memory, so code
// can read and write them; uploads copy only the rows and columns that changed, and the renderer
// pushes only that rectangle to its GPU copy when it next draws the texture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class PixelTexture {
 public:
  /// A w x h texture of transparent black (sizes clamp into 0..16384).
  PixelTexture(int w, int h);
  ~PixelTexture();
  PixelTexture(const PixelTexture&) = delete;
  PixelTexture& operator=(const PixelTexture&) = delete;

  /// Width in pixels.
  int width() const { return width_; }
  /// Height in pixels.
  int height() const { return height_; }
  /// The pixels as RGBA bytes.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Replaces every pixel from `bytes` (at least width * height * 4 of them) and uploads.
  void loadRawData(const std::uint8_t* bytes, std::size_t count);
  /// Replaces every pixel from a picture stored top row first (`stride` bytes a row), and uploads.
  void loadTopFirst(const std::uint8_t* rows, std::size_t stride);
  /// Copies the rectangle [x0, x1) x [y0, y1) from an RGBA picture of this size and uploads it.
  void uploadRegion(const std::uint8_t* src, int x0, int y0, int x1, int y1);
  /// Nearest-neighbour (true) or linear filtering.
  bool pointFilter = true;
  /// Clamped (true) or repeating wrap.
  bool clampWrap = true;

  /// The rectangle not yet pushed to the GPU copy (empty: x1 <= x0); for the renderer.
  struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  /// Takes the pending rectangle and resets it.
  Rect takePending();
  /// Pixels changed since the GPU copy was last brought up to date.
  bool hasPending() const { return pending_.x1 > pending_.x0 && pending_.y1 > pending_.y0; }
  /// The renderer's GPU copy and how to release it; released with the texture.
  void setGpu(void* handle, void (*release)(void*));
  /// The GPU copy, or null.
  void* gpu() const { return gpu_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  Rect pending_;
  void* gpu_ = nullptr;
  void (*release_)(void*) = nullptr;
};

}  // namespace eng
