#include "platform/render/TurnedPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Math.h"

namespace eng {

namespace {

// Drawn so this many frames in a row, an item is steady: a turn or a pop that keeps changing never is.
constexpr int kSteadyFrames = 8;
// Turned pictures unused this long go; at most this many are kept, and none larger than the cap.
constexpr uint64_t kUnusedFrames = 120;
constexpr int kMostMade = 48;
constexpr float kLargestPixels = 1.5e6f;

}  // namespace

void TurnedPictures::attach(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  lose();
  renderer_ = renderer;
  SDL_RendererInfo info{};
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

const TurnedPictures::Turned* TurnedPictures::find(uint64_t serial, SDL_Texture* tex, float w, float h, SDL_FPoint pivot,
                                                   float degrees, int flip, uint64_t frame) {
  if (!software_ || !tex) return nullptr;
  const Key key{serial, w, h, pivot.x, pivot.y, degrees, flip};
  Entry& e = entries_[key];
  if (e.turned.tex) {
    e.seenAt = frame;
    return &e.turned;
  }
  if (e.seenAt != frame) e.frames = e.seenAt + 1 == frame ? e.frames + 1 : 1;
  e.seenAt = frame;
  if (e.lost) return make(key, tex, e) ? &e.turned : nullptr;
  if (e.frames < kSteadyFrames || made_ >= kMostMade || madeAt_ == frame) return nullptr;
  madeAt_ = frame;  // one a frame, so many steady at once do not make one frame long
  return make(key, tex, e) ? &e.turned : nullptr;
}

bool TurnedPictures::make(const Key& key, SDL_Texture* tex, Entry& e) {
  const auto& [serial, w, h, px, py, degrees, flip] = key;
  // The turned rectangle's box about the pivot, from the rectangle's top left, with two pixels to
  // spare for the filter's edge: the turn is drawn there as it would be at the item's place, since
  // the renderer's turn depends on the rectangle's whole pixels alone.
  const float a = degrees * kPi / 180.0f, cs = std::cos(a), sn = std::sin(a);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& [cx, cy] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}}) {
    const float dx = cx - px, dy = cy - py;
    const float x = px + dx * cs - dy * sn, y = py + dx * sn + dy * cs;
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  const int left = static_cast<int>(std::ceil(-x0)) + 2, top = static_cast<int>(std::ceil(-y0)) + 2;
  const int tw = left + static_cast<int>(std::ceil(x1)) + 2, th = top + static_cast<int>(std::ceil(y1)) + 2;
  if (static_cast<float>(tw) * th > kLargestPixels) {
    e.frames = 0;  // too large to keep: drawn turned each frame, and asked about again later
    return false;
  }
  SDL_Texture* out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
  if (!out) return false;
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, out) == 0;
  if (ok) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Copied, not blended, so the picture keeps its own alpha over the clear; its tint and
    // opacity are the draw's.
    Uint8 r, g, b, alpha;
    SDL_BlendMode mode;
    SDL_GetTextureColorMod(tex, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex, &alpha);
    SDL_GetTextureBlendMode(tex, &mode);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top), w, h};
    const SDL_FPoint pivot{px, py};
    ok = SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, degrees, &pivot, static_cast<SDL_RendererFlip>(flip)) == 0;
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_SetTextureBlendMode(tex, mode);
  }
  SDL_SetRenderTarget(renderer_, before);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  if (!ok) {
    SDL_DestroyTexture(out);
    return false;
  }
  SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
  e.turned = {out, tw, th, left, top};
  e.lost = false;
  ++made_;
  return true;
}

void TurnedPictures::age(uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    // One not drawn last frame starts counting again; a made one stays a while.
    const bool gone = e.turned.tex || e.lost ? e.seenAt + kUnusedFrames < frame : e.seenAt + 1 < frame;
    if (gone) {
      if (e.turned.tex) SDL_DestroyTexture(e.turned.tex), --made_;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TurnedPictures::lose() {
  for (auto& [key, e] : entries_)
    if (e.turned.tex) {
      SDL_DestroyTexture(e.turned.tex);
      e.turned = {};
      e.lost = true;
    }
  made_ = 0;
}

void TurnedPictures::clear() {
  for (auto& [key, e] : entries_)
    if (e.turned.tex) SDL_DestroyTexture(e.turned.tex);
  entries_.clear();
  made_ = 0;
}

}  // namespace eng
