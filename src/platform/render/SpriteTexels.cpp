#include "platform/render/SpriteTexels.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace eng {

namespace {

// Copies unused this many frames go: a scene's spinning pieces stay while it lasts.
constexpr uint64_t kUnusedFrames = 120;

}  // namespace

void SpriteTexels::attach(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  clear();
  renderer_ = renderer;
  SDL_RendererInfo info{};
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

const PixelTexture* SpriteTexels::find(uint64_t serial, SDL_Texture* tex, int flip) {
  if (!software_ || !tex) return nullptr;
  auto [it, added] = entries_.try_emplace({serial, flip});
  if (added) it->second.texels = read(tex, flip);
  it->second.seenAt = frame_;
  return it->second.texels.get();
}

std::unique_ptr<PixelTexture> SpriteTexels::read(SDL_Texture* tex, int flip) const {
  int w = 0, h = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!copy) return nullptr;
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
  if (ok) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Copied unscaled, not blended, its tint and opacity left out: the very texels, alpha and all.
    Uint8 r, g, b, alpha;
    SDL_BlendMode mode;
    SDL_GetTextureColorMod(tex, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex, &alpha);
    SDL_GetTextureBlendMode(tex, &mode);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    ok = SDL_RenderCopy(renderer_, tex, nullptr, nullptr) == 0 &&
         SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_SetTextureBlendMode(tex, mode);
  }
  SDL_SetRenderTarget(renderer_, before);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  SDL_DestroyTexture(copy);
  if (!ok) return nullptr;
  // Row 0 at the bottom, as a pixel texture keeps them; flipped as drawn.
  auto t = std::make_unique<PixelTexture>(w, h);
  std::vector<uint8_t> rows(rgba.size());
  const size_t pitch = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    const uint8_t* from = rgba.data() + static_cast<size_t>((flip & SDL_FLIP_VERTICAL) ? y : h - 1 - y) * pitch;
    uint8_t* to = rows.data() + static_cast<size_t>(y) * pitch;
    if (flip & SDL_FLIP_HORIZONTAL)
      for (int x = 0; x < w; ++x) std::copy_n(from + static_cast<size_t>(w - 1 - x) * 4, 4, to + static_cast<size_t>(x) * 4);
    else
      std::copy_n(from, pitch, to);
  }
  t->loadRawData(rows.data(), rows.size());
  t->pointFilter = false;
  return t;
}

void SpriteTexels::age(uint64_t frame) {
  frame_ = frame;
  for (auto it = entries_.begin(); it != entries_.end();)
    it = it->second.seenAt + kUnusedFrames < frame ? entries_.erase(it) : std::next(it);
}

}  // namespace eng
