#include "platform/render/SpriteTexels.h"

#include <algorithm>
#include <iterator>

#include "platform/render/RendererKind.h"

namespace eng {

namespace {

// Copies unused this many frames go: a spinning piece keeps its own while it spins, a card that
// came to rest gives its back soon.
constexpr uint64_t kUnusedFrames = 30;
constexpr int kBandRows = 128;

}  // namespace

void SpriteTexels::attach(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  clear();
  renderer_ = renderer;
  software_ = isSoftwareRenderer(renderer);
}

const ArgbPixels* SpriteTexels::find(uint64_t serial, SDL_Texture* tex) {
  if (!software_ || !tex) return nullptr;
  auto [it, added] = entries_.try_emplace(serial);
  Entry& e = it->second;
  if (added && !read(tex, e)) e.px.clear();
  e.seenAt = frame_;
  return e.px.empty() ? nullptr : &e.pixels;
}

bool SpriteTexels::read(SDL_Texture* tex, Entry& e) const {
  int w = 0, h = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  // Read a band of rows at a time through a texture of a band's size: a picture as large as the
  // screen (the photo's card) is not held twice more while it is read.
  const int bandRows = std::min(h, kBandRows);
  SDL_Texture* band = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, bandRows);
  if (!band) return false;
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  e.px.assign(static_cast<size_t>(w) * h, 0);
  bool ok = SDL_SetRenderTarget(renderer_, band) == 0;
  // Copied unscaled, not blended, its tint and opacity left out: the very texels, alpha and all.
  Uint8 r, g, b, alpha;
  SDL_BlendMode mode;
  SDL_GetTextureColorMod(tex, &r, &g, &b);
  SDL_GetTextureAlphaMod(tex, &alpha);
  SDL_GetTextureBlendMode(tex, &mode);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  if (ok) SDL_RenderSetClipRect(renderer_, nullptr);
  for (int y = 0; ok && y < h; y += bandRows) {
    const SDL_Rect from{0, y, w, std::min(bandRows, h - y)}, to{0, 0, w, from.h};
    ok = SDL_RenderCopy(renderer_, tex, &from, &to) == 0 &&
         SDL_RenderReadPixels(renderer_, &to, SDL_PIXELFORMAT_ARGB8888, e.px.data() + static_cast<size_t>(y) * w, w * 4) == 0;
  }
  SDL_SetTextureColorMod(tex, r, g, b);
  SDL_SetTextureAlphaMod(tex, alpha);
  SDL_SetTextureBlendMode(tex, mode);
  SDL_SetRenderTarget(renderer_, before);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  SDL_DestroyTexture(band);
  e.pixels = {e.px.data(), w, h};
  return ok;
}

void SpriteTexels::age(uint64_t frame) {
  frame_ = frame;
  for (auto it = entries_.begin(); it != entries_.end();)
    it = it->second.seenAt + kUnusedFrames < frame ? entries_.erase(it) : std::next(it);
}

}  // namespace eng
