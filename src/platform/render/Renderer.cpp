#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/Engine.h"
#include "platform/core/Fnv1a.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/GeometryDraw.h"
#include "platform/render/Graphic.h"
#include "platform/render/PixelTexture.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/SpriteCacheImpl.h"
#include "platform/render/TextFonts.h"
#include "platform/res/Assets.h"
#include "platform/ui/Label.h"
#include "platform/ui/UICanvas.h"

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

// Motion of under this many pixels since the last drawn frame waits, at most kCalmWait seconds.
constexpr float kCalmStep = 1.5f;
constexpr double kCalmWait = 1.0 / 20.0;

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

struct Renderer::Impl {
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    float scale = 1.0f;  // the font's size against the label's: below 1 where it was shrunk to fit
    int align = 0;       // -1 left, 1 right, as drawn (turned about in a right-to-left language)
    uint64_t lastUsed = 0;
  };

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* target = nullptr;
  std::unique_ptr<TextFonts> fonts = std::make_unique<TextFonts>();
  Strings* strings = nullptr;  // the engine's, as the frame draws
  std::unordered_map<std::string, TextEntry> texts;
  uint64_t frame = 0;
  DrawList list;
  bool software = false;                 // a window's software renderer: its screen is kept between frames
  SDL_Texture* screenCopy = nullptr;     // a GPU window's screen, kept for frames drawn in part
  FrameDamage damage;
  uint64_t sceneLook = 0;                // the last frame's clear, screen size and pictures
  double drawnAt = -1.0;                 // when the last frame was drawn, in real game seconds
  bool lost = false;                     // the device lost its textures: the next frame waits for its pictures
  // Per draw item of the frame: its sprite's picture, and whether it was looked up.
  std::vector<SpriteCache::Impl::Raster*> pictures;
  std::vector<char> picked;
  std::vector<const SpriteAsset*> notReady;

  ~Impl() {
    releaseGroups(groupPictures);
    if (screenCopy) SDL_DestroyTexture(screenCopy);
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
    fonts.reset();  // before the font library goes
    releaseGpuTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
  }

  TextEntry* text(const Label& l, float pxHeight, float wrapPx, float outlinePx, Vec2 boxPx) {
    auto b = Color::toByte;
    const Color c = l.color(), oc = l.outlineColor();
    TextFonts::Style st;
    st.px = std::clamp(static_cast<int>(std::lround(pxHeight)), 4, 400);
    st.wrapPx = static_cast<int>(std::lround(wrapPx));
    st.outlinePx = static_cast<int>(std::lround(outlinePx));
    st.align = l.align() == Label::Align::Left ? -1 : l.align() == Label::Align::Right ? 1 : 0;
    st.boxW = static_cast<int>(std::lround(boxPx.x));
    st.boxH = static_cast<int>(std::lround(boxPx.y));
    st.fill = b(c.r) << 16 | b(c.g) << 8 | b(c.b);
    st.outline = b(oc.r) << 16 | b(oc.g) << 8 | b(oc.b);
    std::string key = l.text() + '\x1f' + l.language() + ':' + std::to_string(st.px) + ':' + std::to_string(st.wrapPx) +
                      ':' + std::to_string(st.outlinePx) + ':' + std::to_string(st.align) + ':' +
                      std::to_string(st.boxW) + 'x' + std::to_string(st.boxH) + ':' + std::to_string(st.fill) + ':' +
                      std::to_string(st.outline);
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.lastUsed = frame;
      return &it->second;
    }
    const Strings::Language* language = strings && !l.language().empty() ? strings->find(l.language()) : nullptr;
    TextFonts::Drawn d = fonts->render(l.text(), language, st);
    SDL_Surface* s = d.surface;
    if (!s) return nullptr;
    TextEntry e;
    e.texture = SDL_CreateTextureFromSurface(renderer, s);
    e.w = s->w;
    e.h = s->h;
    e.scale = d.scale;
    e.align = TextFonts::alignFor(st.align, language);
    e.lastUsed = frame;
    SDL_FreeSurface(s);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return &(texts[key] = e);
  }

  /// Frees the texts last drawn before frame `before`.
  void evictTexts(uint64_t before) {
    for (auto it = texts.begin(); it != texts.end();)
      if (it->second.lastUsed < before) {
        SDL_DestroyTexture(it->second.texture);
        it = texts.erase(it);
      } else {
        ++it;
      }
  }

  /// The pixels a software renderer draws into, where they can be written directly.
  SDL_Surface* softwareTarget() const {
    SDL_Surface* s = target;
    if (!s && window) {
      SDL_RendererInfo info{};
      if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) s = SDL_GetWindowSurface(window);
    }
    return s && (s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888) ? s : nullptr;
  }

  // Where the items of one picture land: the screen through the main camera, or an offscreen
  // picture centred on the world point `centre`.
  struct View {
    Vec2 size;
    float uiPpu = 1.0f, worldPpu = 1.0f;
    const Camera* cam = nullptr;
    std::optional<Vec2> centre;
    ScreenLayout layout;
    Vec2 toPixels(bool ui, Vec2 p) const {
      if (ui) return UICanvas::uiToScreen(layout, p);
      if (centre) return {size.x * 0.5f + (p.x - centre->x) * worldPpu, size.y * 0.5f - (p.y - centre->y) * worldPpu};
      return cam ? cam->worldToScreen(p) : p;
    }
  };

  // Where and how a draw item lands on screen this frame.
  struct Placed {
    bool drawn = false;
    FrameDamage::Box box;
    uint64_t look = 0;
    bool clipsExactly = false;
    Vec2 c, end;
    float ppu = 1.0f, W = 0.0f, H = 0.0f;
    SDL_Color col{};
    SDL_FRect dst{};
    SDL_Rect src{}, exactRect{};
    SDL_FPoint pivot{};
    SDL_Texture* tex = nullptr;
    TextEntry* text = nullptr;
    bool opaque = false, whole = true, exact = false;
    bool byHand = false;  // the dark layer may be blended straight into the screen's pixels
    int flip = 0;
  };

  std::vector<Placed> placed;  // by draw item, this frame

  void place(SpriteCache::Impl& sprites, const DrawItem& it, SpriteCache::Impl::Raster* picture, const View& v, Placed& p);
  /// Draws the item where placed, inside `area` of the picture.
  void draw(const DrawItem& it, Placed& p, const FrameDamage::Box& area);
  /// Draws the sorted items from `first` on, whole, with the pictures picked for them.
  void drawItems(SpriteCache::Impl& sprites, size_t first, const View& v) {
    auto& items = list.items();
    placed.resize(items.size());
    const FrameDamage::Box all{0, 0, v.size.x, v.size.y};
    for (size_t i = first; i < items.size(); ++i) place(sprites, items[i], pictures[i], v, placed[i]);
    std::vector<GroupPicture> own;
    composeGroups(items, first, v.size, own);
    for (size_t i = first; i < items.size(); ++i) drawPart(items, i, own, all);
    releaseGroups(own);
  }

  /// The wallpaper beside a frame narrower than the window, over everything the world or a dark
  /// layer drew there: tiles on whole pixels, from the frame's edges outwards, so each is a plain copy.
  void pushMargins(SpriteCache& sprites, const ScreenLayout& layout) {
    const SpriteAsset* tile = sprites.get("UI/MarginTile");
    const SpriteAsset* edges[2] = {sprites.get("UI/MarginEdgeLeft"), sprites.get("UI/MarginEdgeRight")};
    if (!tile || !edges[0] || !edges[1]) return;
    const Rect f = layout.frame();
    const float u = UICanvas::unitsPerPixel(layout);
    const Vec2 screen = layout.window();
    list.setUiLayer(true);
    list.setGroup(nullptr);
    // The sprite with its top left corner at the pixel (x, y), `side` pixels wide.
    auto put = [&](const SpriteAsset* s, float x, float y, float side) {
      const float h = std::round(side * s->size.y / s->size.x);
      DrawItem it;
      it.sprite = s;
      it.order = INT32_MAX;
      it.center = UICanvas::screenToUi(layout, {x + side * 0.5f, y + h * 0.5f});
      it.size = Vec2{side, h} * u;
      list.push(it);
      return h;
    };
    const float t = std::max(8.0f, std::round(tile->size.x / u));
    for (float y = 0; y < screen.y; y += t)
      for (float d = 0; d < std::max(f.pos.x, screen.x - f.end().x); d += t) {
        put(tile, f.pos.x - d - t, y, t);
        put(tile, f.end().x + d, y, t);
      }
    const float e = std::max(2.0f, std::round(edges[0]->size.x / u));
    for (float y = 0, h = 1; y < screen.y; y += h) {
      h = put(edges[0], f.pos.x - e, y, e);
      put(edges[1], f.end().x, y, e);
    }
  }

  static void collect(const GameObject& o, bool ui, DrawList& list, const void* group = nullptr) {
    if (!o.activeSelf()) return;
    ui = ui || o.get<UICanvas>() != nullptr;
    if (!group) group = o.get<RenderGroup>();
    list.setUiLayer(ui);
    list.setGroup(group);
    for (auto& c : o.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->collect(list);
    for (GameObject* k : o.children()) collect(*k, ui, list, group);
  }

  // A masked group drawn as one picture, at its first drawn part's place in the order.
  struct GroupPicture {
    const void* group = nullptr;
    SDL_Rect rect{};
    uint64_t look = 0;
    SDL_Texture* tex = nullptr;
    uint64_t usedAt = 0;
  };
  std::vector<GroupPicture> groupPictures;  // the screen's, kept while their groups look the same
  std::vector<int> groupOf;                  // by draw item: its group's picture, -1 none
  std::vector<char> groupLead;               // by draw item: it draws its group's picture

  void releaseGroups(std::vector<GroupPicture>& held) {
    for (GroupPicture& g : held)
      if (g.tex) SDL_DestroyTexture(g.tex);
    held.clear();
  }
  bool drawGroup(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, GroupPicture& g);
  /// After the items from `first` on are placed: each group with a mask drawn becomes one picture
  /// in `held`, made again only when one of its parts moved or changed.
  void composeGroups(const std::vector<DrawItem>& items, size_t first, Vec2 size, std::vector<GroupPicture>& held);
  /// Draws item i where placed, or its group's picture for the group's lead, nothing for another part.
  void drawPart(const std::vector<DrawItem>& items, size_t i, const std::vector<GroupPicture>& groupPics,
                const FrameDamage::Box& area) {
    const int g = groupOf[i];
    if (g < 0) return draw(items[i], placed[i], area);
    if (groupLead[i] && groupPics[static_cast<size_t>(g)].tex) {
      const GroupPicture& pic = groupPics[static_cast<size_t>(g)];
      SDL_RenderCopy(renderer, pic.tex, nullptr, &pic.rect);
    }
  }
};

void Renderer::Impl::composeGroups(const std::vector<DrawItem>& items, size_t first, Vec2 size,
                                   std::vector<GroupPicture>& held) {
  groupOf.assign(items.size(), -1);
  groupLead.assign(items.size(), 0);
  std::vector<std::pair<const void*, std::vector<size_t>>> groups;
  for (size_t i = first; i < items.size(); ++i) {
    if (!items[i].group || !placed[i].drawn) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == items[i].group; });
    if (it == groups.end()) it = groups.insert(groups.end(), {items[i].group, {}});
    it->second.push_back(i);
  }
  for (auto& [key, parts] : groups) {
    const auto group = key;  // a lambda may take a structured binding only from clang 16 (the web's is 14)
    const bool masked = std::any_of(parts.begin(), parts.end(), [&](size_t i) { return items[i].mask != DrawItem::Mask::None; });
    if (!masked) continue;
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
    auto pic = std::find_if(held.begin(), held.end(), [&](const GroupPicture& g) { return g.group == group; });
    if (pic == held.end()) pic = held.insert(held.end(), GroupPicture{group, {}, 0, nullptr, 0});
    pic->usedAt = frame;
    // One that could not be made is not tried again (nor reported) until the group changes.
    if (pic->look != look || !SDL_RectEquals(&pic->rect, &rect)) {
      if (pic->tex) SDL_DestroyTexture(pic->tex);
      pic->tex = nullptr;
      pic->rect = rect;
      pic->look = look;
      if (!drawGroup(items, parts, *pic)) logError(std::string("Could not draw a masked picture: ") + SDL_GetError());
    }
    for (size_t i : parts) groupOf[i] = 0;  // its index is found once the pictures left unused are gone
    groupLead[parts.front()] = 1;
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
  for (size_t i = first; i < items.size(); ++i) {
    if (groupOf[i] < 0) continue;
    const auto pic = std::find_if(held.begin(), held.end(), [&](const GroupPicture& g) { return g.group == items[i].group; });
    // A picture that could not be made leaves its parts drawn as they are.
    groupOf[i] = pic != held.end() && pic->tex ? static_cast<int>(pic - held.begin()) : -1;
  }
}

bool Renderer::Impl::drawGroup(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, GroupPicture& g) {
  const int w = g.rect.w, h = g.rect.h;
  const FrameDamage::Box all{0, 0, static_cast<float>(w), static_cast<float>(h)};
  const Vec2 shift{static_cast<float>(g.rect.x), static_cast<float>(g.rect.y)};
  // Each layer drawn over clear pixels: what SDL's blend leaves there is premultiplied by its alpha.
  std::vector<uint8_t> layers[3];
  bool drawn[3] = {true, false, false};
  for (size_t i : parts) drawn[static_cast<int>(items[i].mask)] = true;
  SDL_Texture* before = SDL_GetRenderTarget(renderer);
  SDL_Texture* offscreen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  bool ok = offscreen && SDL_SetRenderTarget(renderer, offscreen) == 0;
  SDL_RenderSetClipRect(renderer, nullptr);
  for (int layer = 0; ok && layer < 3; ++layer) {
    layers[layer].assign(static_cast<size_t>(w) * h * 4, 0);
    if (!drawn[layer]) continue;  // nothing of it: clear
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    for (size_t i : parts) {
      if (static_cast<int>(items[i].mask) != layer) continue;
      Placed p = placed[i];
      p.byHand = false;  // the screen's pixels are not these
      p.dst.x -= shift.x, p.dst.y -= shift.y;
      p.exactRect.x -= g.rect.x, p.exactRect.y -= g.rect.y;
      p.c = p.c - shift, p.end = p.end - shift;
      draw(items[i], p, all);
    }
    ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, layers[layer].data(), w * 4) == 0;
  }
  SDL_SetRenderTarget(renderer, before);
  if (offscreen) SDL_DestroyTexture(offscreen);
  if (!ok) return false;
  // Erased where the eraser covers, the atop layer kept where the rest is, then straight alpha again.
  std::vector<uint8_t>& out = layers[0];
  const uint8_t* erase = layers[1].data();
  const uint8_t* atop = layers[2].data();
  auto scale = [](uint32_t v, uint32_t by) { return (v * by + 127) / 255; };
  for (size_t k = 0; k < out.size(); k += 4) {
    // Most pixels are clear, or solid and untouched by a mask: nothing to do.
    if (out[k + 3] == 0 || (out[k + 3] == 255 && erase[k + 3] == 0 && atop[k + 3] == 0)) continue;
    const uint32_t keep = 255u - erase[k + 3];
    uint32_t px[4], t[4];
    for (int c = 0; c < 4; ++c) px[c] = scale(out[k + c], keep);
    for (int c = 0; c < 4; ++c) t[c] = scale(atop[k + c], px[3]);
    for (int c = 0; c < 4; ++c) px[c] = t[c] + scale(px[c], 255u - t[3]);
    const uint32_t a = px[3];
    for (int c = 0; c < 3; ++c) out[k + c] = a ? static_cast<uint8_t>(std::min(255u, (px[c] * 255u + a / 2) / a)) : 0;
    out[k + 3] = static_cast<uint8_t>(a);
  }
  g.tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!g.tex) return false;
  SDL_SetTextureBlendMode(g.tex, SDL_BLENDMODE_BLEND);
  return SDL_UpdateTexture(g.tex, nullptr, out.data(), w * 4) == 0;
}


void Renderer::Impl::place(SpriteCache::Impl& sprites, const DrawItem& it, SpriteCache::Impl::Raster* picture,
                           const View& view, Placed& p) {
  auto b = Color::toByte;
  const float ppu = it.ui ? view.uiPpu : view.worldPpu;
  p = Placed{};
  p.ppu = ppu;
  p.c = view.toPixels(it.ui, it.center);
  p.byHand = !view.centre;
  p.col = {b(it.color.r), b(it.color.g), b(it.color.b), b(it.color.a)};
  uint64_t look = fnv1a(fnv1a(fnv1a(kFnv1aBasis, it.kind), p.col), it.rotation);
  p.clipsExactly = false;
  if (it.kind == DrawItem::Kind::Text) {
    const Label& l = *it.label;
    const float scale = std::max(std::fabs(it.size.x), std::fabs(it.size.y));
    p.text = text(l, l.fontSize() * ppu * scale, l.wrapWidth() * ppu * scale, l.outline() * ppu * scale,
                  l.box() * (ppu * scale));
    if (!p.text) return;
    l.setDrawn(Vec2{static_cast<float>(p.text->w), static_cast<float>(p.text->h)} * (1.0f / (ppu * scale)), p.text->scale);
    float x = p.c.x - p.text->w * 0.5f;
    const float boxW = l.wrapWidth() * ppu * scale;
    if (boxW > 0 && p.text->align < 0) x = p.c.x - boxW * 0.5f;
    if (boxW > 0 && p.text->align > 0) x = p.c.x + boxW * 0.5f - p.text->w;
    p.dst = {x, p.c.y - p.text->h * 0.5f, static_cast<float>(p.text->w), static_cast<float>(p.text->h)};
    p.box = boxOf(p.dst, {p.dst.x + p.dst.w * 0.5f, p.dst.y + p.dst.h * 0.5f}, -it.rotation);
    p.look = fnv1a(fnv1a(look, l.text().data(), l.text().size()), p.text->texture);
    p.clipsExactly = it.rotation == 0.0f;
    p.drawn = true;
    return;
  }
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
    p.look = fnv1a(fnv1a(look, it.texture), it.texture && it.texture->hasPending() ? frame : 0);
    p.drawn = true;
    return;
  }
  p.tex = picture ? sprites.upload(*picture) : nullptr;
  if (!p.tex) return;
  p.opaque = picture->opaque;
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
  // pixels, several times cheaper than the scaled blend and not told apart.
  p.exact = it.rotation == 0.0f && p.flip == 0 && p.whole && std::fabs(W - tw) <= 2.0f && std::fabs(H - th) <= 2.0f;
  if (p.exact)
    p.exactRect = {static_cast<int>(std::lround(p.c.x - tw * 0.5f)), static_cast<int>(std::lround(p.c.y - th * 0.5f)), tw,
                   th};
  p.box = boxOf(p.dst, {p.c.x, p.c.y}, -it.rotation);
  p.look = fnv1a(fnv1a(fnv1a(fnv1a(look, p.tex), p.src), p.flip), p.opaque);
  p.clipsExactly = p.exact;
  p.drawn = true;
}

void Renderer::Impl::draw(const DrawItem& it, Placed& p, const FrameDamage::Box& area) {
  if (!p.drawn) return;
  if (it.kind == DrawItem::Kind::Text) {
    SDL_SetTextureAlphaMod(p.text->texture, p.col.a);
    SDL_RenderCopyExF(renderer, p.text->texture, nullptr, &p.dst, -it.rotation, nullptr, SDL_FLIP_NONE);
    return;
  }
  if (it.kind == DrawItem::Kind::Line) {
    drawLineItem(renderer, it, p.c, p.end, it.size.x * p.ppu, it.size.y * p.ppu);
    return;
  }
  if (it.kind == DrawItem::Kind::Rect) {
    if (p.col.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, p.col.r, p.col.g, p.col.b, p.col.a);
    if (SDL_Surface* px = p.col.a < 255 && p.byHand ? softwareTarget() : nullptr) {
      // Past the renderer, so cut to the area drawn by hand.
      const SDL_FRect cut{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
      SDL_FRect visible;
      if (!SDL_IntersectFRect(&p.dst, &cut, &visible)) return;
      SDL_RenderFlush(renderer);
      blendFill(px, visible, p.col);
    } else {
      SDL_RenderFillRectF(renderer, &p.dst);
    }
    return;
  }
  if (it.kind == DrawItem::Kind::Texture) {
    drawTextureItem(renderer, it, p.c, p.W, p.H);
    return;
  }
  SDL_SetTextureColorMod(p.tex, p.col.r, p.col.g, p.col.b);
  SDL_SetTextureAlphaMod(p.tex, p.col.a);
  // Opaque pictures (backgrounds) are plain copies: far cheaper for a software renderer.
  SDL_SetTextureBlendMode(p.tex, p.opaque && p.col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (p.exact)
    SDL_RenderCopy(renderer, p.tex, nullptr, &p.exactRect);
  else if (it.rotation == 0.0f && p.flip == 0)
    SDL_RenderCopyF(renderer, p.tex, p.whole ? nullptr : &p.src, &p.dst);
  else
    SDL_RenderCopyExF(renderer, p.tex, p.whole ? nullptr : &p.src, &p.dst, -it.rotation, &p.pivot,
                      static_cast<SDL_RendererFlip>(p.flip));
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

namespace {
bool initTtf() {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    logError(std::string("Text rendering unavailable: ") + TTF_GetError());
    return false;
  }
  return true;
}
}  // namespace

namespace {

// The GL renderer's name as the driver reports it; empty when the renderer is not GL.
const char* glRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool rasterisesOnCpu() {
  const std::string name = glRendererName();
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (name.find(cpu) != std::string::npos) return true;
  return false;
}

}  // namespace

bool Renderer::openWindow(const std::string& title, int width, int height, bool forceSoftware) {
  impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl_->window) {
    logError(std::string("Could not open a window: ") + SDL_GetError());
    return false;
  }
  if (!forceSoftware)
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (impl_->renderer && rasterisesOnCpu()) {
    // A GL that draws on the CPU must redraw the whole screen every frame and fills pixels
    // several times slower than SDL's own blitter, which keeps the screen and redraws changes.
    logInfo("The GPU renderer draws on the CPU (" + std::string(glRendererName()) + "): using the software renderer");
    SDL_DestroyRenderer(impl_->renderer);
    impl_->renderer = nullptr;
  }
  if (!impl_->renderer) {
    // Left to itself SDL shows a software renderer's frames through a GL texture of the whole
    // window, uploaded and drawn again every frame: with a CPU GL that costs more than drawing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!impl_->renderer) {
    logError(std::string("Could not create a renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  impl_->software = SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  initTtf();
  return true;
}

bool Renderer::openHeadless(int width, int height) {
  // The screen needs no alpha channel, and SDL's fastest blends write to one without.
  impl_->target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!impl_->target) return false;
  impl_->renderer = SDL_CreateSoftwareRenderer(impl_->target);
  if (!impl_->renderer) {
    logError(std::string("Could not create the software renderer: ") + SDL_GetError());
    return false;
  }
  initTtf();
  return true;
}

Vec2 Renderer::outputSize() const {
  int w = 0, h = 0;
  if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

std::string Renderer::driverName() const {
  SDL_RendererInfo info{};
  if (impl_->renderer && SDL_GetRendererInfo(impl_->renderer, &info) == 0) return info.name;
  return "none";
}

int Renderer::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = impl_->window ? SDL_GetWindowDisplayIndex(impl_->window) : -1;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void Renderer::invalidate() { impl_->damage.invalidate(); }

void Renderer::detach(Engine& engine) {
  engine.sprites.impl().releaseTextures();
  engine.sprites.impl().renderer = nullptr;
  impl_->releaseGroups(impl_->groupPictures);
  releaseGpuTextures();
}

bool Renderer::render(Engine& engine, bool waitForPictures) {
  const auto t0 = std::chrono::steady_clock::now();
  Impl& m = *impl_;
  m.strings = &engine.strings;
  if (!m.renderer) return true;
  const Physics::DrawnPoses drawn = engine.drawnPoses();
  ++m.frame;
  // Every picture is being made again after a loss: this frame waits rather than holding a screen
  // the device no longer keeps.
  waitForPictures = std::exchange(m.lost, false) || waitForPictures;
  auto& sprites = engine.sprites.impl();
  sprites.renderer = m.renderer;
  sprites.pump();
  sprites.moment(engine.time.unscaledTime);

  const Vec2 screen = engine.screenSize();
  Camera* cam = engine.mainCamera();
  const Color bg = cam ? cam->background() : Color{0, 0, 0, 1};
  auto b = Color::toByte;

  m.list.clear();
  for (GameObject* r : engine.world.roots())
    if (!r->isDestroyed()) Impl::collect(*r, false, m.list);
  auto& items = m.list.items();
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& c) {
    if (a.ui != c.ui) return !a.ui;
    if (a.order != c.order) return a.order < c.order;
    return a.seq < c.seq;
  });
  const ScreenLayout& layout = engine.layout();
  if (layout.hasMargins()) m.pushMargins(engine.sprites, layout);

  const float uiPpu = 1.0f / UICanvas::unitsPerPixel(layout);
  const float worldPpu = cam ? cam->pixelsPerUnit() : uiPpu;
  engine.scenes.setPixelsPerUnit(std::max(uiPpu, worldPpu));
  // The picture of every sprite drawn, from the top-most opaque one that fills the screen (the
  // splash, a full-screen backdrop): everything under it is hidden. The frame shows only when each
  // is ready; until then the last frame stays on screen, or, told to wait, this waits for them.
  using Raster = SpriteCache::Impl::Raster;
  auto& pics = m.pictures;
  size_t first = 0;
  bool covered = false;
  for (int attempt = 0;; ++attempt) {
    pics.assign(items.size(), nullptr);
    m.picked.assign(items.size(), 0);
    m.notReady.clear();
    auto pick = [&](size_t i) -> Raster* {
      const DrawItem& it = items[i];
      const float ppu = it.ui ? uiPpu : worldPpu;
      const float W = std::fabs(it.size.x) * ppu, H = std::fabs(it.size.y) * ppu;
      m.picked[i] = 1;
      if (it.kind != DrawItem::Kind::Sprite || W < 0.5f || H < 0.5f) return nullptr;
      bool ready = true;
      pics[i] = sprites.pick(it.sprite, W, H, it.sprite->size.x * ppu, ready);
      if (!ready) m.notReady.push_back(it.sprite);
      return ready ? pics[i] : nullptr;
    };
    first = 0;
    covered = false;
    for (size_t i = items.size(); i-- > 0;) {
      const DrawItem& it = items[i];
      if (it.kind != DrawItem::Kind::Sprite || it.color.a < 1.0f || it.rotation != 0.0f || it.u0 != 0.0f ||
          it.v0 != 0.0f || it.u1 != 1.0f || it.v1 != 1.0f)
        continue;
      const float ppu = it.ui ? uiPpu : worldPpu;
      const Vec2 c = it.ui ? UICanvas::uiToScreen(layout, it.center) : (cam ? cam->worldToScreen(it.center) : it.center);
      const float W = std::fabs(it.size.x) * ppu, H = std::fabs(it.size.y) * ppu;
      if (c.x - W * 0.5f > 0.0f || c.y - H * 0.5f > 0.0f || c.x + W * 0.5f < screen.x || c.y + H * 0.5f < screen.y) continue;
      if (const Raster* r = pick(i); r && r->opaque) {
        first = i;
        // A picture a pixel short of the screen is copied unscaled and leaves an edge to clear.
        covered = r->w >= screen.x && r->h >= screen.y;
        break;
      }
    }
    for (size_t i = first; i < items.size(); ++i)
      if (!m.picked[i]) pick(i);
    if (m.notReady.empty() || attempt == 2) break;
    if (!waitForPictures) {
      lastMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      return false;
    }
    sprites.waitFor(m.notReady);
  }
  const Impl::View view{screen, uiPpu, worldPpu, cam, {}, layout};
  m.placed.resize(items.size());
  std::vector<FrameDamage::Shape> shapes;
  shapes.reserve(items.size() - first);
  for (size_t i = first; i < items.size(); ++i) {
    Impl::Placed& p = m.placed[i];
    m.place(sprites, items[i], pics[i], view, p);
    if (p.drawn) shapes.push_back({p.box, p.look, p.clipsExactly});
  }
  m.composeGroups(items, first, view.size, m.groupPictures);
  // Whatever else decides the picture: the clear under it, the screen, pictures made or freed.
  const uint64_t scene = fnv1a(fnv1a(fnv1a(fnv1a(kFnv1aBasis, b(bg.r) << 16 | b(bg.g) << 8 | b(bg.b)), covered),
                                 view.size),
                             sprites.changes);
  if (scene != m.sceneLook) m.damage.invalidate();
  m.sceneLook = scene;
  // A GPU's screen is not kept from one frame to the next: a frame drawn in part goes to a
  // picture of the screen that is, then that is shown.
  const bool viaCopy = drawChanges_ && m.window && !m.software;
  if (viaCopy) {
    int tw = 0, th = 0;
    if (m.screenCopy) SDL_QueryTexture(m.screenCopy, nullptr, nullptr, &tw, &th);
    if (tw != static_cast<int>(view.size.x) || th != static_cast<int>(view.size.y)) {
      if (m.screenCopy) SDL_DestroyTexture(m.screenCopy);
      m.screenCopy = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       static_cast<int>(view.size.x), static_cast<int>(view.size.y));
      if (m.screenCopy) SDL_SetTextureBlendMode(m.screenCopy, SDL_BLENDMODE_NONE);
      m.damage.invalidate();
    }
    // Without one, every frame is drawn whole.
    if (!m.screenCopy) m.damage.invalidate();
  }
  m.damage.update(std::move(shapes), view.size.x, view.size.y);
  const bool part = drawChanges_ && !m.damage.full();
  // Slow motion (an idle swell) shows as smoothly when drawn once it has moved a pixel or so, at
  // a lower rate, as long as it is drawn often enough: game time, so a headless run repeats.
  const double now = engine.time.unscaledTime;
  const bool calm = m.damage.largestStep() < kCalmStep && now - m.drawnAt < kCalmWait && !waitForPictures;
  if (part && (m.damage.boxes().empty() || calm)) {
    ++unchangedFrames_;
    sprites.shown();
    lastMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return true;
  }
  m.damage.commit();
  m.drawnAt = now;
  if (part) ++partFrames_;
  if (viaCopy && m.screenCopy) SDL_SetRenderTarget(m.renderer, m.screenCopy);
  std::vector<FrameDamage::Box> areas = part ? m.damage.boxes() : std::vector<FrameDamage::Box>{{0, 0, view.size.x, view.size.y}};
  for (const FrameDamage::Box& area : areas) {
    const SDL_Rect clip{static_cast<int>(area.x0), static_cast<int>(area.y0), static_cast<int>(area.x1 - area.x0),
                        static_cast<int>(area.y1 - area.y0)};
    if (part) SDL_RenderSetClipRect(m.renderer, &clip);
    // Under such a picture the clear would be painted over at once.
    if (!covered) {
      SDL_SetRenderDrawColor(m.renderer, b(bg.r), b(bg.g), b(bg.b), 255);
      if (part) {
        SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(m.renderer, &clip);
      } else {
        SDL_RenderClear(m.renderer);
      }
    }
    for (size_t i = first; i < items.size(); ++i)
      if (!part || m.placed[i].box.overlaps(area)) m.drawPart(items, i, m.groupPictures, area);
  }
  if (part) SDL_RenderSetClipRect(m.renderer, nullptr);
  if (viaCopy && m.screenCopy) {
    SDL_SetRenderTarget(m.renderer, nullptr);
    SDL_RenderCopy(m.renderer, m.screenCopy, nullptr, nullptr);
  }
  // Texts not drawn for a while (a changed counter, a closed popup) go.
  if (m.frame % 120 == 0 && m.frame > 600) m.evictTexts(m.frame - 600);
  SDL_RenderPresent(m.renderer);
  sprites.shown();
  lastMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return true;
}

bool Renderer::renderObjects(Engine& engine, const std::vector<const GameObject*>& objects, Vec2 centre,
                             float pixelsPerUnit, int w, int h, Image& out) {
  Impl& m = *impl_;
  m.strings = &engine.strings;
  out = {};
  if (!m.renderer || w <= 0 || h <= 0 || !(pixelsPerUnit > 0.0f)) return false;
  auto& sprites = engine.sprites.impl();
  sprites.renderer = m.renderer;
  sprites.pump();
  const Physics::DrawnPoses drawn = engine.drawnPoses();  // the photo shows what the screen does
  m.list.clear();
  for (const GameObject* o : objects)
    if (o && !o->isDestroyed() && o->activeInHierarchy()) Impl::collect(*o, false, m.list);
  auto& items = m.list.items();
  // Clear things (a topping's falling twin at rest) draw nothing, and no picture need be made for them.
  items.erase(std::remove_if(items.begin(), items.end(), [](const DrawItem& it) { return it.color.a <= 0.0f; }), items.end());
  for (DrawItem& it : items) it.ui = false;  // the picture has no UI layer: everything is placed in the world
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& c) {
    return a.order != c.order ? a.order < c.order : a.seq < c.seq;
  });
  // At the screen's scale every picture is the one the screen draws; at another, any not ready is made now.
  for (int attempt = 0;; ++attempt) {
    m.pictures.assign(items.size(), nullptr);
    m.notReady.clear();
    for (size_t i = 0; i < items.size(); ++i) {
      const DrawItem& it = items[i];
      const float W = std::fabs(it.size.x) * pixelsPerUnit, H = std::fabs(it.size.y) * pixelsPerUnit;
      if (it.kind != DrawItem::Kind::Sprite || W < 0.5f || H < 0.5f) continue;
      bool ready = true;
      m.pictures[i] = sprites.pick(it.sprite, W, H, it.sprite->size.x * pixelsPerUnit, ready);
      if (!ready) m.notReady.push_back(it.sprite);
    }
    if (m.notReady.empty() || attempt == 2) break;
    sprites.waitFor(m.notReady);
  }
  SDL_Texture* target = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    logError(std::string("Could not draw offscreen: ") + SDL_GetError());
    return false;
  }
  SDL_Texture* before = SDL_GetRenderTarget(m.renderer);
  bool ok = SDL_SetRenderTarget(m.renderer, target) == 0;
  if (ok) {
    const Camera* cam = engine.mainCamera();
    const Color bg = cam ? cam->background() : Color{1, 1, 1, 1};
    auto b = Color::toByte;
    SDL_SetRenderDrawColor(m.renderer, b(bg.r), b(bg.g), b(bg.b), 255);
    SDL_RenderClear(m.renderer);
    const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    m.drawItems(sprites, 0, Impl::View{size, pixelsPerUnit, pixelsPerUnit, nullptr, centre, {}});
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    ok = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
  }
  SDL_SetRenderTarget(m.renderer, before);
  SDL_DestroyTexture(target);
  if (!ok) {
    logError(std::string("Could not draw offscreen: ") + SDL_GetError());
    out = {};
  }
  return ok;
}

bool Renderer::readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
  if (!impl_->renderer || w <= 0 || h <= 0) return false;
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  const SDL_Rect r{x, y, w, h};
  return SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

bool Renderer::screenshot(const std::filesystem::path& file, Vec2 part) {
  if (!impl_->renderer) return false;
  const Vec2 out = outputSize();
  const Vec2 size = part.x > 0 && part.y > 0 ? Vec2{std::min(part.x, out.x), std::min(part.y, out.y)} : out;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  const SDL_Rect area{0, 0, s->w, s->h};
  bool ok = SDL_RenderReadPixels(impl_->renderer, &area, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (ok) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  }
  SDL_FreeSurface(s);
  return ok;
}

void Renderer::freeUnseen(Engine& engine) {
  engine.sprites.impl().releaseUnshown();
  impl_->evictTexts(impl_->frame);
  logInfo("Low memory: freed the pictures not on screen");
}

void Renderer::deviceLost(Engine& engine) {
  Impl& m = *impl_;
  auto& sprites = engine.sprites.impl();
  sprites.remakeTextures();
  m.evictTexts(UINT64_MAX);
  if (m.screenCopy) SDL_DestroyTexture(m.screenCopy);
  m.screenCopy = nullptr;
  m.releaseGroups(m.groupPictures);
  releaseGpuTextures();  // the paint canvas and photos upload their pixels again when next drawn
  if (m.target && m.renderer) {
    // Nothing survives a loss made real: a texture still held from before would be freed memory.
    SDL_DestroyRenderer(m.renderer);
    SDL_FillRect(m.target, nullptr, SDL_MapRGB(m.target->format, 255, 0, 255));
    m.renderer = SDL_CreateSoftwareRenderer(m.target);
    if (!m.renderer) logError(std::string("Could not create the software renderer: ") + SDL_GetError());
    sprites.renderer = m.renderer;
  }
  m.damage.invalidate();
  m.lost = true;
  logInfo("Render device reset: every texture is made again");
}

}  // namespace eng
