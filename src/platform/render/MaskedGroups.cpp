#include "platform/render/MaskedGroups.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/FramePlacer.h"
#include "platform/render/ItemDrawer.h"
#include "platform/core/Fnv1a.h"

namespace eng {

namespace {

// Byte order B, G, R, A on every machine (the software renderer's own ARGB8888 on a little-endian one).
constexpr Uint32 kFormat = SDL_PIXELFORMAT_BGRA32;

uint32_t scale(uint32_t v, uint32_t by) { return (v * by + 127) / 255; }

// Rows of a mask layer read at a time: the layer is applied a band at a time, never held whole.
constexpr int kBandRows = 32;

// Premultiplied pixels: erased where the eraser covers.
void erase(uint8_t* out, const uint8_t* eraser, size_t bytes) {
  for (size_t k = 0; k < bytes; k += 4) {
    if (out[k + 3] == 0 || eraser[k + 3] == 0) continue;
    const uint32_t keep = 255u - eraser[k + 3];
    for (int c = 0; c < 4; ++c) out[k + c] = static_cast<uint8_t>(scale(out[k + c], keep));
  }
}

// Premultiplied pixels: the atop layer kept where the rest is.
void atop(uint8_t* out, const uint8_t* over, size_t bytes) {
  for (size_t k = 0; k < bytes; k += 4) {
    const uint32_t a = out[k + 3];
    if (a == 0 || over[k + 3] == 0) continue;
    uint32_t t[4];
    for (int c = 0; c < 4; ++c) t[c] = scale(over[k + c], a);
    for (int c = 0; c < 4; ++c) out[k + c] = static_cast<uint8_t>(std::min(255u, t[c] + scale(out[k + c], 255u - t[3])));
  }
}

// Premultiplied to straight alpha; solid and clear pixels stay as they are.
void unpremultiply(std::vector<uint8_t>& out) {
  for (size_t k = 0; k < out.size(); k += 4) {
    const uint32_t a = out[k + 3];
    if (a == 0 || a == 255) continue;
    for (int c = 0; c < 3; ++c) out[k + c] = static_cast<uint8_t>(std::min(255u, (out[k + c] * 255u + a / 2) / a));
  }
}

}  // namespace

void MaskedGroups::attach(SDL_Renderer* renderer) { renderer_ = renderer; }

void MaskedGroups::dropLayers() {
  std::vector<uint8_t>().swap(picture_);
  std::vector<uint8_t>().swap(band_);
}

void MaskedGroups::release(Pictures& held) {
  for (Picture& g : held)
    if (g.tex) SDL_DestroyTexture(g.tex);
  held.clear();
}

std::vector<std::pair<const void*, std::vector<size_t>>> MaskedGroups::maskedGroups(const std::vector<DrawItem>& items,
                                                                                     size_t first) const {
  const auto& placed = placer_.placed();
  std::vector<std::pair<const void*, std::vector<size_t>>> groups;
  for (size_t i = first; i < items.size(); ++i) {
    if (!items[i].group || !placed[i].drawn) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == items[i].group; });
    if (it == groups.end()) it = groups.insert(groups.end(), {items[i].group, {}});
    it->second.push_back(i);
  }
  std::erase_if(groups, [&](const auto& g) {
    return std::none_of(g.second.begin(), g.second.end(), [&](size_t i) { return items[i].mask != DrawItem::Mask::None; });
  });
  return groups;
}

void MaskedGroups::compose(const std::vector<DrawItem>& items, size_t first, Vec2 size, Pictures& held, uint64_t frame) {
  auto& placed = placer_.placed();
  groupOf_.assign(items.size(), -1);
  groupLead_.assign(items.size(), 0);
  for (auto& [key, parts] : maskedGroups(items, first)) {
    const auto group = key;  // a lambda may take a structured binding only from clang 16 (the web's is 14)
    FrameDamage::Box box{1e30f, 1e30f, -1e30f, -1e30f};
    uint64_t look = kFnv1aBasis;
    for (size_t i : parts) {
      const FrameDamage::Box& b = placed[i].box;
      box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
      look = fnv1a(fnv1a(fnv1a(look, placed[i].look), b), items[i].mask);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0))), y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
    const int x1 = std::min(static_cast<int>(size.x), static_cast<int>(std::ceil(box.x1)));
    const int y1 = std::min(static_cast<int>(size.y), static_cast<int>(std::ceil(box.y1)));
    if (x1 <= x0 || y1 <= y0) continue;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    auto pic = std::find_if(held.begin(), held.end(), [&](const Picture& g) { return g.group == group; });
    if (pic == held.end()) pic = held.insert(held.end(), Picture{group, {}, 0, nullptr, 0});
    pic->usedAt = frame;
    // One that could not be made is not tried again (nor reported) until the group changes.
    if (pic->look != look || !SDL_RectEquals(&pic->rect, &rect)) {
      // A picture of the same size is drawn over again: a new one is fresh memory the system must zero.
      if (pic->tex && (pic->rect.w != rect.w || pic->rect.h != rect.h)) SDL_DestroyTexture(pic->tex), pic->tex = nullptr;
      pic->rect = rect;
      pic->look = look;
      if (!drawGroup(items, parts, *pic)) logError(std::string("Could not draw a masked picture: ") + SDL_GetError());
    }
    for (size_t i : parts) groupOf_[i] = 0;  // its index is found once the pictures left unused are gone
    groupLead_[parts.front()] = 1;
    // The lead draws the whole picture wherever a frame drawn in part touches it.
    placed[parts.front()].box = box;
  }
  // Pictures of groups no longer drawn go.
  for (auto it = held.begin(); it != held.end();)
    if (it->usedAt != frame) {
      if (it->tex) SDL_DestroyTexture(it->tex);
      it = held.erase(it);
    } else {
      ++it;
    }
  // No masked group on screen: nothing to keep for the next.
  if (screen_.empty()) dropLayers();
  for (size_t i = first; i < items.size(); ++i) {
    if (groupOf_[i] < 0) continue;
    const auto pic = std::find_if(held.begin(), held.end(), [&](const Picture& g) { return g.group == items[i].group; });
    // A picture that could not be made leaves its parts drawn as they are.
    groupOf_[i] = pic != held.end() && pic->tex ? static_cast<int>(pic - held.begin()) : -1;
  }
}

void MaskedGroups::drawPart(const std::vector<DrawItem>& items, size_t i, const Pictures& held,
                            const FrameDamage::Box& area) const {
  const int g = groupOf_[i];
  if (g < 0) return drawer_.draw(items[i], placer_.placed()[i], area);
  if (groupLead_[i] && held[static_cast<size_t>(g)].tex) {
    const Picture& pic = held[static_cast<size_t>(g)];
    SDL_RenderCopy(renderer_, pic.tex, nullptr, &pic.rect);
  }
}

void MaskedGroups::drawLayer(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, const Picture& g,
                             DrawItem::Mask layer) const {
  const FrameDamage::Box all{0, 0, static_cast<float>(g.rect.w), static_cast<float>(g.rect.h)};
  const Vec2 shift{static_cast<float>(g.rect.x), static_cast<float>(g.rect.y)};
  // Drawn over clear pixels: what SDL's blend leaves there is premultiplied by its alpha.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  for (size_t i : parts) {
    if (items[i].mask != layer) continue;
    FramePlacer::Placed p = placer_.placed()[i];
    p.byHand = false;  // the screen's pixels are not these
    p.dst.x -= shift.x, p.dst.y -= shift.y;
    p.exactRect.x -= g.rect.x, p.exactRect.y -= g.rect.y;
    p.c = p.c - shift, p.end = p.end - shift;
    drawer_.draw(items[i], p, all);
  }
}

bool MaskedGroups::applyLayer(const Picture& g, void (*apply)(uint8_t*, const uint8_t*, size_t)) {
  const size_t row = static_cast<size_t>(g.rect.w) * 4;
  band_.resize(row * static_cast<size_t>(std::min(kBandRows, g.rect.h)));
  for (int y = 0; y < g.rect.h; y += kBandRows) {
    const SDL_Rect rows{0, y, g.rect.w, std::min(kBandRows, g.rect.h - y)};
    if (SDL_RenderReadPixels(renderer_, &rows, kFormat, band_.data(), g.rect.w * 4) != 0) return false;
    apply(picture_.data() + row * static_cast<size_t>(y), band_.data(), row * static_cast<size_t>(rows.h));
  }
  return true;
}

bool MaskedGroups::drawGroup(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, Picture& g) {
  bool drawn[3] = {true, false, false};
  for (size_t i : parts) drawn[static_cast<int>(items[i].mask)] = true;
  // Its layers are drawn in the picture's own texture before it takes the result: a texture of
  // their own would be as large again, held for nothing between changes.
  if (!g.tex) {
    g.tex = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, g.rect.w, g.rect.h);
    if (!g.tex) return false;
    SDL_SetTextureBlendMode(g.tex, SDL_BLENDMODE_BLEND);
  }
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, g.tex) == 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (ok) {
    drawLayer(items, parts, g, DrawItem::Mask::None);
    picture_.resize(static_cast<size_t>(g.rect.w) * g.rect.h * 4);
    ok = SDL_RenderReadPixels(renderer_, nullptr, kFormat, picture_.data(), g.rect.w * 4) == 0;
  }
  if (ok && drawn[static_cast<int>(DrawItem::Mask::Erase)]) {
    drawLayer(items, parts, g, DrawItem::Mask::Erase);
    ok = applyLayer(g, erase);
  }
  if (ok && drawn[static_cast<int>(DrawItem::Mask::Atop)]) {
    drawLayer(items, parts, g, DrawItem::Mask::Atop);
    ok = applyLayer(g, atop);
  }
  SDL_SetRenderTarget(renderer_, before);
  if (!ok) {
    SDL_DestroyTexture(g.tex);
    g.tex = nullptr;
    return false;
  }
  unpremultiply(picture_);
  return SDL_UpdateTexture(g.tex, nullptr, picture_.data(), g.rect.w * 4) == 0;
}

}  // namespace eng
