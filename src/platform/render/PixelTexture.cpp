#include "platform/render/PixelTexture.h"

#include <algorithm>
#include <cstring>

namespace eng {

PixelTexture::PixelTexture(int w, int h)
    : width_(std::clamp(w, 0, 16384)), height_(std::clamp(h, 0, 16384)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0),
      pending_{0, 0, width_, height_} {}

PixelTexture::~PixelTexture() {
  if (gpu_ && release_) release_(gpu_);
}

void PixelTexture::loadRawData(const std::uint8_t* bytes, std::size_t count) {
  if (!bytes) return;
  std::memcpy(pixels_.data(), bytes, std::min(count, pixels_.size()));
  pending_ = {0, 0, width_, height_};
}

void PixelTexture::loadTopFirst(const std::uint8_t* rows, std::size_t stride) {
  if (!rows) return;
  // Straight into place, flipped as it goes: no second copy of a large picture (a photo).
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)
    std::memcpy(&pixels_[static_cast<std::size_t>(height_ - 1 - y) * rowBytes], rows + static_cast<std::size_t>(y) * stride,
                std::min(rowBytes, stride));
  pending_ = {0, 0, width_, height_};
}

void PixelTexture::uploadRegion(const std::uint8_t* src, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  if (!src || x0 >= x1 || y0 >= y1) return;
  const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
  for (int y = y0; y < y1; ++y) {
    const std::size_t k = (static_cast<std::size_t>(y) * width_ + x0) * 4;
    std::memcpy(&pixels_[k], src + k, rowBytes);
  }
  if (pending_.x1 <= pending_.x0 || pending_.y1 <= pending_.y0) {
    pending_ = {x0, y0, x1, y1};
  } else {
    pending_ = {std::min(pending_.x0, x0), std::min(pending_.y0, y0), std::max(pending_.x1, x1),
                std::max(pending_.y1, y1)};
  }
}

PixelTexture::Rect PixelTexture::takePending() {
  const Rect r = pending_;
  pending_ = {};
  return r;
}

void PixelTexture::setGpu(void* handle, void (*release)(void*)) {
  if (gpu_ && release_ && gpu_ != handle) release_(gpu_);
  gpu_ = handle;
  release_ = release;
}

}  // namespace eng
