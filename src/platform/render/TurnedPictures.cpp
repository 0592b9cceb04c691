#include "platform/render/TurnedPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/render/RendererKind.h"
#include "platform/render/TurnedBlend.h"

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
  software_ = isSoftwareRenderer(renderer);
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
  // Drawn as the hand turn would at the item's place: its samples depend on the rectangle's whole
  // pixels alone, so one picture serves wherever it stands.
  const TurnedPlace at{0, 0, w, h, {px, py}, degrees, flip};
  const SDL_Rect b = turnedBounds(at);
  if (static_cast<float>(b.w) * b.h > kLargestPixels) {
    e.frames = 0;  // too large to keep: drawn turned each frame, and asked about again later
    return false;
  }
  const ArgbPixels* pic = texels_.find(serial, tex);
  if (!pic) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(b.w) * b.h);
  sampleTurned(pixels.data(), b, *pic, at);
  SDL_Texture* out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b.w, b.h);
  if (!out) return false;
  if (SDL_UpdateTexture(out, nullptr, pixels.data(), b.w * 4) != 0) {
    SDL_DestroyTexture(out);
    return false;
  }
  SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
  e.turned = {out, b.w, b.h, -b.x, -b.y};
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
