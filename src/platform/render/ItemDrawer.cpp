#include "platform/render/ItemDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GeometryDraw.h"
#include "platform/render/RendererKind.h"
#include "platform/render/RotatedBlend.h"
#include "platform/render/SpriteTexels.h"
#include "platform/render/TurnedBlend.h"

namespace eng {

namespace {

// A translucent rectangle (the dark layer under popups) blended straight into a software
// renderer's pixels: two lanes a multiply, several times faster than SDL's per-channel blend.
void blendFill(SDL_Surface* s, const SDL_FRect& area, SDL_Color c) {
  const int x0 = std::max(0, static_cast<int>(std::lround(area.x))), y0 = std::max(0, static_cast<int>(std::lround(area.y)));
  const int x1 = std::min(s->w, static_cast<int>(std::lround(area.x + area.w)));
  const int y1 = std::min(s->h, static_cast<int>(std::lround(area.y + area.h)));
  const uint32_t a = c.a + (c.a >> 7), keep = 256 - a;  // alpha out of 256
  const uint32_t rb = ((uint32_t{c.r} << 16) | c.b) * a, g = (uint32_t{c.g} << 8) * a;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = row[x];
      row[x] = 0xFF000000u | ((((p & 0xFF00FFu) * keep + rb) >> 8) & 0xFF00FFu) | ((((p & 0xFF00u) * keep + g) >> 8) & 0xFF00u);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// The whole pixels of an area.
SDL_Rect clipOf(const FrameDamage::Box& area) {
  const int x0 = static_cast<int>(std::floor(area.x0)), y0 = static_cast<int>(std::floor(area.y0));
  return {x0, y0, static_cast<int>(std::ceil(area.x1)) - x0, static_cast<int>(std::ceil(area.y1)) - y0};
}

}  // namespace

SDL_Surface* ItemDrawer::softwareTarget() const {
  SDL_Surface* s = target_;
  if (!s && window_ && isSoftwareRenderer(renderer_)) s = SDL_GetWindowSurface(window_);
  return s && (s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888) ? s : nullptr;
}

void ItemDrawer::draw(const DrawItem& it, const FramePlacer::Placed& p, const FrameDamage::Box& area) const {
  if (!p.drawn) return;
  if (it.kind == DrawItem::Kind::Text) {
    SDL_SetTextureAlphaMod(p.text->texture, p.col.a);
    SDL_RenderCopyExF(renderer_, p.text->texture, nullptr, &p.dst, -it.rotation, nullptr, SDL_FLIP_NONE);
    return;
  }
  if (it.kind == DrawItem::Kind::Line) {
    drawLineItem(renderer_, it, p.c, p.end, it.size.x * p.ppu, it.size.y * p.ppu);
    return;
  }
  if (it.kind == DrawItem::Kind::Rect) return drawRect(p, area);
  if (it.kind == DrawItem::Kind::Texture) return drawTexture(it, p, area);
  SDL_SetTextureColorMod(p.tex, p.col.r, p.col.g, p.col.b);
  SDL_SetTextureAlphaMod(p.tex, p.col.a);
  // Opaque pictures (backgrounds) are plain copies: far cheaper for a software renderer.
  SDL_SetTextureBlendMode(p.tex, p.opaque && p.col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (p.exact)
    SDL_RenderCopy(renderer_, p.tex, nullptr, &p.exactRect);
  else if (it.rotation == 0.0f && p.flip == 0)
    SDL_RenderCopyF(renderer_, p.tex, p.whole ? nullptr : &p.src, &p.dst);
  else if (!turnByHand(it, p, area))
    SDL_RenderCopyExF(renderer_, p.tex, p.whole ? nullptr : &p.src, &p.dst, -it.rotation, &p.pivot,
                      static_cast<SDL_RendererFlip>(p.flip));
}

void ItemDrawer::drawTexture(const DrawItem& it, const FramePlacer::Placed& p, const FrameDamage::Box& area) const {
  // A turning picture (the flying photo) on a software screen: blended straight into its pixels.
  if (SDL_Surface* px = it.rotation != 0.0f && it.texture && p.byHand ? softwareTarget() : nullptr) {
    SDL_RenderFlush(renderer_);
    blendRotated(px, clipOf(area), *it.texture, p.c, p.W, p.H, -it.rotation, p.col);
    return;
  }
  drawTextureItem(renderer_, it, p.c, p.W, p.H);
}

bool ItemDrawer::turnByHand(const DrawItem& it, const FramePlacer::Placed& p, const FrameDamage::Box& area) const {
  const ArgbPixels* pic = texels_ && p.whole ? texels_->find(p.serial, p.tex) : nullptr;
  if (!pic) return false;
  // Placed as a picture made turned for it would be (TurnedPictures), so one that comes to rest
  // keeps its pixels.
  const TurnedPlace at = placeOf(p.dst, p.pivot, -it.rotation, p.flip);
  if (SDL_Surface* px = p.byHand ? softwareTarget() : nullptr) {
    SDL_RenderFlush(renderer_);
    blendTurned(px, clipOf(area), *pic, at, p.col);
    return true;
  }
  // Off the screen (a masked group's layer): its samples made into a picture of the moment, drawn
  // as a picture made turned is.
  const SDL_Rect b = turnedBounds(at);
  if (b.w <= 0 || b.h <= 0) return true;
  int tw = 0, th = 0;
  if (turnedTex_) SDL_QueryTexture(turnedTex_, nullptr, nullptr, &tw, &th);
  if (tw < b.w || th < b.h) {
    if (turnedTex_) SDL_DestroyTexture(turnedTex_);
    turnedTex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, std::max(tw, b.w), std::max(th, b.h));
    if (!turnedTex_) return false;
    SDL_SetTextureBlendMode(turnedTex_, SDL_BLENDMODE_BLEND);
  }
  turnedPixels_.resize(static_cast<size_t>(b.w) * b.h);
  sampleTurned(turnedPixels_.data(), b, *pic, at);
  const SDL_Rect src{0, 0, b.w, b.h}, dst{at.x + b.x, at.y + b.y, b.w, b.h};
  if (SDL_UpdateTexture(turnedTex_, &src, turnedPixels_.data(), b.w * 4) != 0) return false;
  SDL_SetTextureColorMod(turnedTex_, p.col.r, p.col.g, p.col.b);
  SDL_SetTextureAlphaMod(turnedTex_, p.col.a);
  SDL_RenderCopy(renderer_, turnedTex_, &src, &dst);
  // Drawn before the next draw asks for the picture again.
  SDL_RenderFlush(renderer_);
  return true;
}

void ItemDrawer::drawRect(const FramePlacer::Placed& p, const FrameDamage::Box& area) const {
  if (p.col.a == 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, p.col.r, p.col.g, p.col.b, p.col.a);
  if (SDL_Surface* px = p.col.a < 255 && p.byHand ? softwareTarget() : nullptr) {
    // Past the renderer, so cut to the area drawn by hand.
    const SDL_FRect cut{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
    SDL_FRect visible;
    if (!SDL_IntersectFRect(&p.dst, &cut, &visible)) return;
    SDL_RenderFlush(renderer_);
    blendFill(px, visible, p.col);
  } else {
    SDL_RenderFillRectF(renderer_, &p.dst);
  }
}

}  // namespace eng
