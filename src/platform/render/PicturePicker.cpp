#include "platform/render/PicturePicker.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteAsset.h"
#include "platform/render/SpritePictures.h"

namespace eng {

// Three tries: a wait for one picture may let another (asked for by the first try) come in.
constexpr int kTries = 3;

SpritePicture* PicturePicker::pick(SpritePictures& sprites, const DrawItem& it, size_t i, float ppu) {
  const float W = std::fabs(it.size.x) * ppu, H = std::fabs(it.size.y) * ppu;
  picked_[i] = 1;
  if (it.kind != DrawItem::Kind::Sprite || W < 0.5f || H < 0.5f) return nullptr;
  bool ready = true;
  // A turning picture is drawn turned, never as a step's plain copy.
  const bool swells = it.swells && it.rotation == 0.0f;
  bool stepComing = false;
  pictures_[i] = sprites.pick(it.sprite, W, H, it.sprite->size.x * ppu, swells, ready, stepComing);
  // A frame that waits (a screenshot) shows a swell at its step, whatever steps earlier frames made.
  if (stepComing && waitSteps_) ready = false;
  if (!ready) notReady_.push_back(it.sprite);
  return ready ? pictures_[i] : nullptr;
}

void PicturePicker::pickOnce(SpritePictures& sprites, const std::vector<DrawItem>& items, const FramePlacer::View& v) {
  pictures_.assign(items.size(), nullptr);
  picked_.assign(items.size(), 0);
  notReady_.clear();
  first_ = 0;
  covered_ = false;
  cover_ = nullptr;
  for (size_t i = items.size(); i-- > 0;) {
    const DrawItem& it = items[i];
    if (it.kind != DrawItem::Kind::Sprite || it.color.a < 1.0f || it.rotation != 0.0f || it.u0 != 0.0f ||
        it.v0 != 0.0f || it.u1 != 1.0f || it.v1 != 1.0f)
      continue;
    const float ppu = it.ui ? v.uiPpu : v.worldPpu;
    const Vec2 c = v.toPixels(it.ui, it.center);
    const float W = std::fabs(it.size.x) * ppu, H = std::fabs(it.size.y) * ppu;
    if (c.x - W * 0.5f > 0.0f || c.y - H * 0.5f > 0.0f || c.x + W * 0.5f < v.size.x || c.y + H * 0.5f < v.size.y) continue;
    const SpritePicture* r = pick(sprites, it, i, ppu);
    if (!r && !notReady_.empty() && !cover_) cover_ = notReady_.back();
    if (r && r->opaque) {
      first_ = i;
      // A picture a pixel short of the screen is copied unscaled and leaves an edge to clear.
      covered_ = r->w >= v.size.x && r->h >= v.size.y;
      break;
    }
  }
  for (size_t i = first_; i < items.size(); ++i)
    if (!picked_[i]) pick(sprites, items[i], i, items[i].ui ? v.uiPpu : v.worldPpu);
}

bool PicturePicker::pickScreen(SpritePictures& sprites, const std::vector<DrawItem>& items, const FramePlacer::View& v,
                               bool wait) {
  std::vector<const SpriteAsset*> waited;
  waitSteps_ = wait;
  for (int attempt = 1;; ++attempt) {
    pickOnce(sprites, items, v);
    if (notReady_.empty() || attempt == kTries) return true;
    if (!wait) return false;
    // A picture filling the screen may hide everything under it (the splash): it alone is waited
    // for first, each such picture once.
    if (cover_ && std::find(waited.begin(), waited.end(), cover_) == waited.end()) {
      waited.push_back(cover_);
      sprites.waitFor({cover_});
      --attempt;
      continue;
    }
    sprites.waitFor(notReady_);
  }
}

void PicturePicker::pickAll(SpritePictures& sprites, const std::vector<DrawItem>& items, float ppu) {
  first_ = 0;
  covered_ = false;
  waitSteps_ = true;
  for (int attempt = 1;; ++attempt) {
    pictures_.assign(items.size(), nullptr);
    picked_.assign(items.size(), 0);
    notReady_.clear();
    for (size_t i = 0; i < items.size(); ++i) pick(sprites, items[i], i, ppu);
    if (notReady_.empty() || attempt == kTries) return;
    sprites.waitFor(notReady_);
  }
}

}  // namespace eng
