#include "platform/render/FramePlacer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/core/Fnv1a.h"
#include "platform/render/PixelTexture.h"
#include "platform/render/SpritePictures.h"
#include "platform/render/TurnedBlend.h"
#include "platform/ui/Label.h"
#include "platform/ui/UICanvas.h"

namespace eng {

namespace {

// The screen box of a rectangle turned `degrees` clockwise about `pivot`, with a margin for
// rounding to whole pixels and for filtering.
FrameDamage::Box boxOf(const SDL_FRect& r, SDL_FPoint pivot, float degrees) {
  constexpr float kMargin = 2.0f;
  float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  if (degrees != 0.0f) {
    const float a = degrees * kPi / 180.0f, cs = std::cos(a), sn = std::sin(a);
    const float xs[4] = {r.x, r.x + r.w, r.x + r.w, r.x}, ys[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
    x0 = y0 = 1e30f;
    x1 = y1 = -1e30f;
    for (int k = 0; k < 4; ++k) {
      const float dx = xs[k] - pivot.x, dy = ys[k] - pivot.y;
      const float x = pivot.x + dx * cs - dy * sn, y = pivot.y + dx * sn + dy * cs;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  return {x0 - kMargin, y0 - kMargin, x1 + kMargin, y1 + kMargin};
}

}  // namespace

Vec2 FramePlacer::View::toPixels(bool ui, Vec2 p) const {
  if (ui) return UICanvas::uiToScreen(layout, p);
  if (centre) return {size.x * 0.5f + (p.x - centre->x) * worldPpu, size.y * 0.5f - (p.y - centre->y) * worldPpu};
  return cam ? cam->worldToScreen(p) : p;
}

std::vector<FrameDamage::Shape> FramePlacer::place(const std::vector<DrawItem>& items, size_t first,
                                                   const std::vector<SpritePicture*>& pictures, const View& v,
                                                   SpritePictures& sprites, TextCache& texts, uint64_t frame) {
  sprites_ = &sprites, texts_ = &texts, frame_ = frame;
  placed_.resize(items.size());
  std::vector<FrameDamage::Shape> shapes;
  shapes.reserve(items.size() - first);
  for (size_t i = first; i < items.size(); ++i) {
    Placed& p = placed_[i];
    placeOne(items[i], pictures[i], v, p);
    if (p.drawn)
      shapes.push_back({p.box, p.look, p.clipsExactly, items[i].swells,
                        fnv1a(fnv1a(kFnv1aBasis, items[i].source), items[i].part), p.cover});
  }
  return shapes;
}

void FramePlacer::diff(std::vector<FrameDamage::Shape> shapes, uint64_t scene, Vec2 size) {
  if (scene != sceneLook_) damage_.invalidate();
  sceneLook_ = scene;
  damage_.update(std::move(shapes), size.x, size.y);
}

void FramePlacer::placeOne(const DrawItem& it, SpritePicture* picture, const View& view, Placed& p) {
  auto b = Color::toByte;
  const float ppu = it.ui ? view.uiPpu : view.worldPpu;
  p = Placed{};
  p.ppu = ppu;
  p.c = view.toPixels(it.ui, it.center);
  p.byHand = !view.centre;
  p.col = {b(it.color.r), b(it.color.g), b(it.color.b), b(it.color.a)};
  const uint64_t look = fnv1a(fnv1a(fnv1a(kFnv1aBasis, it.kind), p.col), it.rotation);
  p.clipsExactly = false;
  if (it.kind == DrawItem::Kind::Text) return placeText(it, p, look);
  if (it.kind == DrawItem::Kind::Line) {
    p.end = view.toPixels(it.ui, it.end);
    const float w = std::max(it.size.x, it.size.y) * ppu * 0.5f;
    p.box = {std::min(p.c.x, p.end.x) - w - 2, std::min(p.c.y, p.end.y) - w - 2, std::max(p.c.x, p.end.x) + w + 2,
             std::max(p.c.y, p.end.y) + w + 2};
    p.look = fnv1a(fnv1a(fnv1a(look, it.size), it.endColor), p.end);
    p.drawn = true;
    return;
  }
  const float W = std::fabs(it.size.x) * ppu, H = std::fabs(it.size.y) * ppu;
  if (W < 0.5f || H < 0.5f) return;
  p.W = W, p.H = H;
  // The visible part, in the unrotated frame of the full rectangle.
  p.dst = {p.c.x - W * 0.5f + it.u0 * W, p.c.y + H * 0.5f - it.v1 * H, (it.u1 - it.u0) * W, (it.v1 - it.v0) * H};
  if (it.kind == DrawItem::Kind::Rect) {
    // Clipped to the screen first: GPU drivers leave a seam along the
    // diagonal of a rectangle far larger than the screen (dark layers).
    const SDL_FRect screenRect{0, 0, view.size.x, view.size.y}, full = p.dst;
    if (!SDL_IntersectFRect(&full, &screenRect, &p.dst)) return;
    p.box = boxOf(p.dst, {}, 0.0f);
    p.look = look;
    p.clipsExactly = true;
    p.drawn = true;
    return;
  }
  if (it.kind == DrawItem::Kind::Texture) {
    const SDL_FRect whole{p.c.x - W * 0.5f, p.c.y - H * 0.5f, W, H};
    p.box = boxOf(whole, {p.c.x, p.c.y}, -it.rotation);
    // Pixels painted since the last frame make it differ from every frame before.
    p.look = fnv1a(fnv1a(look, it.texture), it.texture && it.texture->hasPending() ? frame_ : 0);
    p.drawn = true;
    return;
  }
  placeSprite(it, picture, p, look);
}

void FramePlacer::placeText(const DrawItem& it, Placed& p, uint64_t look) {
  const Label& l = *it.label;
  const float ppu = p.ppu;
  float scale = std::max(std::fabs(it.size.x), std::fabs(it.size.y));
  // A swelling text keeps one look from one whole font size to the next (its wrap and box with
  // it), in place on whole pixels: it is drawn again only when that size changes.
  const float fontPx = l.fontSize() * ppu * scale;
  if (it.swells && fontPx >= 1.0f) scale *= std::round(fontPx) / fontPx;
  p.text = texts_->get(l, l.fontSize() * ppu * scale, l.wrapWidth() * ppu * scale, l.outline() * ppu * scale,
                       l.box() * (ppu * scale), frame_);
  if (!p.text) return;
  l.setDrawn(Vec2{static_cast<float>(p.text->w), static_cast<float>(p.text->h)} * (1.0f / (ppu * scale)), p.text->scale);
  float x = p.c.x - p.text->w * 0.5f;
  const float boxW = l.wrapWidth() * ppu * scale;
  if (boxW > 0 && p.text->align < 0) x = p.c.x - boxW * 0.5f;
  if (boxW > 0 && p.text->align > 0) x = p.c.x + boxW * 0.5f - p.text->w;
  float y = p.c.y - p.text->h * 0.5f;
  if (it.swells) x = std::round(x), y = std::round(y);
  p.dst = {x, y, static_cast<float>(p.text->w), static_cast<float>(p.text->h)};
  p.box = boxOf(p.dst, {p.dst.x + p.dst.w * 0.5f, p.dst.y + p.dst.h * 0.5f}, -it.rotation);
  p.look = fnv1a(fnv1a(look, l.text().data(), l.text().size()), p.text->texture);
  p.clipsExactly = it.rotation == 0.0f;
  p.drawn = true;
}

void FramePlacer::placeSprite(const DrawItem& it, SpritePicture* picture, Placed& p, uint64_t look) {
  const float W = p.W, H = p.H;
  p.tex = picture ? sprites_->upload(*picture) : nullptr;
  if (!p.tex) return;
  p.opaque = picture->opaque;
  p.serial = picture->serial;
  int tw = 0, th = 0;
  SDL_QueryTexture(p.tex, nullptr, nullptr, &tw, &th);
  const bool flipX = it.flipX != (it.size.x < 0);
  const bool flipY = it.size.y < 0;
  float su0 = it.u0, su1 = it.u1;
  if (flipX) su0 = 1.0f - it.u1, su1 = 1.0f - it.u0;
  p.src = {static_cast<int>(su0 * tw), static_cast<int>((1.0f - it.v1) * th),
           std::max(1, static_cast<int>(std::lround((su1 - su0) * tw))),
           std::max(1, static_cast<int>(std::lround((it.v1 - it.v0) * th)))};
  p.whole = it.u0 == 0.0f && it.v0 == 0.0f && it.u1 == 1.0f && it.v1 == 1.0f;
  p.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  p.pivot = {p.c.x - p.dst.x, p.c.y - p.dst.y};
  // Within two pixels of the picture's own size: an unscaled copy on whole
  // pixels, several times cheaper than the scaled blend and not told apart. A
  // swelling sprite is drawn at its step's picture, up to half a step off.
  const float slack = it.swells ? SpritePictures::swellSlackPx(std::max(W, H)) : 2.0f;
  p.exact = it.rotation == 0.0f && p.flip == 0 && p.whole && std::fabs(W - tw) <= slack && std::fabs(H - th) <= slack;
  if (p.exact)
    p.exactRect = {static_cast<int>(std::lround(p.c.x - tw * 0.5f)), static_cast<int>(std::lround(p.c.y - th * 0.5f)), tw,
                   th};
  if ((it.rotation != 0.0f || p.flip != 0) && p.whole) placeTurned(it, *picture, p);
  // A plain copy touches its whole pixels only: it stays in place while they do.
  const SDL_FRect drawn = p.exact ? SDL_FRect{static_cast<float>(p.exactRect.x), static_cast<float>(p.exactRect.y),
                                              static_cast<float>(p.exactRect.w), static_cast<float>(p.exactRect.h)}
                                  : p.dst;
  p.box = boxOf(drawn, {p.c.x, p.c.y}, p.exact ? 0.0f : -it.rotation);
  p.look = fnv1a(fnv1a(fnv1a(fnv1a(look, p.tex), p.src), p.flip), p.opaque);
  p.clipsExactly = p.exact;
  p.drawn = true;
  // A plain copy at full alpha straight onto the screen hides what is under its opaque pixels.
  if (p.exact && it.rotation == 0.0f && p.flip == 0 && p.col.a == 255 && !it.group && it.mask == DrawItem::Mask::None) {
    const auto x = static_cast<float>(p.exactRect.x), y = static_cast<float>(p.exactRect.y);
    if (picture->opaque)  // its outermost pixels may be soft
      p.cover = {x + 1, y + 1, x + p.exactRect.w - 1.0f, y + p.exactRect.h - 1.0f};
    else if (picture->coverX1 > picture->coverX0)
      p.cover = {x + picture->coverX0, y + picture->coverY0, x + picture->coverX1, y + picture->coverY1};
  }
}

void FramePlacer::placeTurned(const DrawItem& it, const SpritePicture& picture, Placed& p) {
  const TurnedPictures::Turned* t =
      turned_.find(picture.serial, p.tex, p.dst.w, p.dst.h, p.pivot, -it.rotation, p.flip, frame_);
  if (!t) return;
  p.tex = t->tex;
  p.opaque = false;  // its corners are clear
  p.exact = true;
  // Where the turn drawn by hand would put it.
  const TurnedPlace at = placeOf(p.dst, p.pivot, -it.rotation, p.flip);
  p.exactRect = {at.x - t->left, at.y - t->top, t->w, t->h};
}

}  // namespace eng
