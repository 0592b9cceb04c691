#include "platform/render/MaskedGroups.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/FramePlacer.h"
#include "platform/render/ItemDrawer.h"
#include "platform/core/Fnv1a.h"

namespace eng {

namespace {

// Byte order B, G, R, A on every machine (the software renderer's own ARGB8888 on a little-endian one).
constexpr Uint32 kFormat = SDL_PIXELFORMAT_BGRA32;
// Layers are read back and the picture made again this many rows at a time, so a picture made
// whole asks for no more than a band of memory beside its layers.
constexpr int kBandRows = 64;

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect r;
  SDL_UnionRect(&a, &b, &r);
  return r;
}

}  // namespace

void MaskedGroups::attach(SDL_Renderer* renderer) { renderer_ = renderer; }

void MaskedGroups::dropScratch() {
  std::vector<uint8_t>().swap(read_);
  std::vector<uint8_t>().swap(out_);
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
    uint64_t looks[3] = {kFnv1aBasis, kFnv1aBasis, kFnv1aBasis};
    for (size_t i : parts) {
      const FrameDamage::Box& b = placed[i].box;
      // Only what is drawn shows: an eraser or a layer atop reaching past it changes nothing there,
      // and a bite growing past the edge does not make the picture again at another size.
      if (items[i].mask == DrawItem::Mask::None)
        box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
      look = fnv1a(fnv1a(fnv1a(look, placed[i].look), b), items[i].mask);
      uint64_t& layerLook = looks[static_cast<int>(items[i].mask)];
      layerLook = fnv1a(fnv1a(layerLook, placed[i].look), b);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0))), y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
    const int x1 = std::min(static_cast<int>(size.x), static_cast<int>(std::ceil(box.x1)));
    const int y1 = std::min(static_cast<int>(size.y), static_cast<int>(std::ceil(box.y1)));
    if (x1 <= x0 || y1 <= y0) continue;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    auto pic = std::find_if(held.begin(), held.end(), [&](const Picture& g) { return g.group == group; });
    if (pic == held.end()) {
      Picture fresh;
      fresh.group = group;
      pic = held.insert(held.end(), std::move(fresh));
    }
    pic->usedAt = frame;
    // One that could not be made is not tried again (nor reported) until the group changes.
    if (pic->look != look || !SDL_RectEquals(&pic->rect, &rect)) {
      // A picture of the same size is drawn over again: a new one is fresh memory the system must zero.
      if (pic->tex && (pic->rect.w != rect.w || pic->rect.h != rect.h)) SDL_DestroyTexture(pic->tex), pic->tex = nullptr;
      // Moved, every layer is drawn again.
      if (!SDL_RectEquals(&pic->rect, &rect)) std::fill(std::begin(pic->layerLook), std::end(pic->layerLook), 0);
      pic->rect = rect;
      pic->look = look;
      if (!drawGroup(items, parts, looks, *pic)) logError(std::string("Could not draw a masked picture: ") + SDL_GetError());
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
  if (screen_.empty()) dropScratch();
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

SDL_Rect MaskedGroups::drawLayer(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, int layer,
                                 const Picture& g, const SDL_Rect& area) {
  const FrameDamage::Box all{0, 0, static_cast<float>(g.rect.w), static_cast<float>(g.rect.h)};
  const Vec2 shift{static_cast<float>(g.rect.x), static_cast<float>(g.rect.y)};
  // Drawn over clear pixels: what SDL's blend leaves there is premultiplied by its alpha.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(renderer_, &area);
  // Each part over the area drawn whole, never cut to it: a scaled picture cut is sampled a little
  // apart from the same picture drawn whole. What it draws past the area is made again later.
  SDL_Rect touched = area;
  size_t k = 0;
  for (size_t i : parts) {
    if (static_cast<int>(items[i].mask) != layer) continue;
    const SDL_Rect& box = g.parts[layer][k++].box;
    if (!SDL_HasIntersection(&box, &area)) continue;
    FramePlacer::Placed p = placer_.placed()[i];
    p.byHand = false;  // the screen's pixels are not these
    p.dst.x -= shift.x, p.dst.y -= shift.y;
    p.exactRect.x -= g.rect.x, p.exactRect.y -= g.rect.y;
    p.c = p.c - shift, p.end = p.end - shift;
    drawer_.draw(items[i], p, all);
    touched = unite(touched, box);
  }
  return touched;
}

namespace {

// Where a layer's parts differ between two frames: each part moved or changed, where it was and is;
// all of them, where parts came or went.
SDL_Rect changedArea(const std::vector<MaskedGroups::Part>& was, const std::vector<MaskedGroups::Part>& now) {
  SDL_Rect area{};
  if (was.size() != now.size()) {
    for (const auto* list : {&was, &now})
      for (const MaskedGroups::Part& p : *list) area = unite(area, p.box);
    return area;
  }
  for (size_t k = 0; k < now.size(); ++k)
    if (was[k].look != now[k].look || !SDL_RectEquals(&was[k].box, &now[k].box))
      area = unite(area, unite(was[k].box, now[k].box));
  return area;
}

}  // namespace

bool MaskedGroups::store(const SDL_Rect& area, int bytes, std::vector<uint8_t>& layer, int w) {
  for (int y0 = area.y; y0 < area.y + area.h; y0 += kBandRows) {
    const SDL_Rect band{area.x, y0, area.w, std::min(kBandRows, area.y + area.h - y0)};
    read_.resize(static_cast<size_t>(band.w) * band.h * 4);
    if (SDL_RenderReadPixels(renderer_, &band, kFormat, read_.data(), band.w * 4) != 0) return false;
    for (int y = 0; y < band.h; ++y) {
      const uint8_t* from = read_.data() + static_cast<size_t>(y) * band.w * 4;
      uint8_t* to = layer.data() + (static_cast<size_t>(band.y + y) * w + band.x) * bytes;
      if (bytes == 4) std::memcpy(to, from, static_cast<size_t>(band.w) * 4);
      else for (int x = 0; x < band.w; ++x) to[x] = from[x * 4 + 3];
    }
  }
  return true;
}

bool MaskedGroups::drawGroup(const std::vector<DrawItem>& items, const std::vector<size_t>& parts,
                             const uint64_t (&looks)[3], Picture& g) {
  const int w = g.rect.w, h = g.rect.h;
  const SDL_Rect all{0, 0, w, h};
  const size_t pixels = static_cast<size_t>(w) * h;
  bool drawn[3] = {true, false, false};
  std::vector<Part> now[3];  // each layer's parts, in the picture
  for (size_t i : parts) {
    const int layer = static_cast<int>(items[i].mask);
    drawn[layer] = true;
    const FramePlacer::Placed& p = placer_.placed()[i];
    // Two pixels to spare: a picture within two pixels of its drawn size is drawn at its own size.
    const int x0 = static_cast<int>(std::floor(p.box.x0)) - g.rect.x - 2, y0 = static_cast<int>(std::floor(p.box.y0)) - g.rect.y - 2;
    now[layer].push_back({p.look, {x0, y0, static_cast<int>(std::ceil(p.box.x1)) - g.rect.x + 2 - x0,
                                   static_cast<int>(std::ceil(p.box.y1)) - g.rect.y + 2 - y0}});
  }
  // The layers are drawn in the picture's own texture before it takes the result again: a texture
  // of their own would be as large again, held for nothing between changes.
  const bool whole = !g.tex;
  if (whole) {
    g.tex = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!g.tex) return false;
    SDL_SetTextureBlendMode(g.tex, SDL_BLENDMODE_BLEND);
  }
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, g.tex) == 0;
  SDL_Rect redo = whole ? all : SDL_Rect{};  // where the picture's pixels are made again
  for (int layer = 0; ok && layer < 3; ++layer) {
    const int bytes = layer == 1 ? 1 : 4;
    std::vector<uint8_t>& kept = g.layers[layer];
    // A layer with nothing of it is clear: kept as no pixels at all.
    const uint64_t look = drawn[layer] ? looks[layer] : 0;
    const size_t size = drawn[layer] ? pixels * bytes : 0;
    const bool fresh = whole || kept.size() != size;
    if (!fresh && g.layerLook[layer] == look) continue;
    // Only where its changed parts were or are: the rest of it is as it was.
    SDL_Rect area = fresh ? all : changedArea(g.parts[layer], now[layer]);
    if (fresh) kept.assign(size, 0), redo = all;
    g.parts[layer] = std::move(now[layer]);
    g.layerLook[layer] = look;
    if (drawn[layer] && SDL_IntersectRect(&area, &all, &area)) {
      const SDL_Rect touched = drawLayer(items, parts, layer, g, area);
      ok = store(area, bytes, kept, w);
      redo = unite(redo, touched);
    }
  }
  SDL_SetRenderTarget(renderer_, before);
  if (ok && redo.w > 0 && SDL_IntersectRect(&redo, &all, &redo)) ok = combine(g, redo);
  if (!ok) {
    // Its layers may be half drawn in it: made whole again when next asked for.
    SDL_DestroyTexture(g.tex);
    g.tex = nullptr;
  }
  return ok;
}

bool MaskedGroups::combine(Picture& g, const SDL_Rect& area) {
  static constexpr uint8_t kClear[4] = {0, 0, 0, 0};
  // Erased where the eraser covers, the atop layer kept where the rest is, then straight alpha again.
  const std::vector<uint8_t>& base = g.layers[0];
  const std::vector<uint8_t>& erase = g.layers[1];
  const std::vector<uint8_t>& atop = g.layers[2];
  auto scale = [](uint32_t v, uint32_t by) { return (v * by + 127) / 255; };
  for (int y0 = area.y; y0 < area.y + area.h; y0 += kBandRows) {
    const SDL_Rect band{area.x, y0, area.w, std::min(kBandRows, area.y + area.h - y0)};
    out_.resize(static_cast<size_t>(band.w) * band.h * 4);
    for (int y = 0; y < band.h; ++y)
      for (int x = 0; x < band.w; ++x) {
        const size_t at = static_cast<size_t>(band.y + y) * g.rect.w + band.x + x;
        const size_t k = at * 4;
        uint8_t* o = &out_[(static_cast<size_t>(y) * band.w + x) * 4];
        std::memcpy(o, &base[k], 4);
        const uint32_t erased = erase.empty() ? 0 : erase[at];
        const uint8_t* over = atop.empty() ? kClear : &atop[k];
        // Most pixels are clear, or solid and untouched by a mask: nothing to do.
        if (o[3] == 0 || (o[3] == 255 && erased == 0 && over[3] == 0)) continue;
        const uint32_t keep = 255u - erased;
        uint32_t px[4], t[4];
        for (int c = 0; c < 4; ++c) px[c] = scale(o[c], keep);
        for (int c = 0; c < 4; ++c) t[c] = scale(over[c], px[3]);
        for (int c = 0; c < 4; ++c) px[c] = t[c] + scale(px[c], 255u - t[3]);
        const uint32_t a = px[3];
        for (int c = 0; c < 3; ++c) o[c] = a ? static_cast<uint8_t>(std::min(255u, (px[c] * 255u + a / 2) / a)) : 0;
        o[3] = static_cast<uint8_t>(a);
      }
    if (SDL_UpdateTexture(g.tex, &band, out_.data(), band.w * 4) != 0) return false;
  }
  return true;
}

}  // namespace eng
