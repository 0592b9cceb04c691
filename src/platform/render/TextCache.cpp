#include "platform/render/TextCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/TextFonts.h"
#include "platform/ui/Label.h"

namespace eng {

TextCache::TextCache() : fonts_(std::make_unique<TextFonts>()) {}

TextCache::~TextCache() { evict(UINT64_MAX); }

TextCache::Entry* TextCache::get(const Label& l, float pxHeight, float wrapPx, float outlinePx, Vec2 boxPx,
                                 uint64_t frame) {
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
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  const Strings::Language* language = strings_ && !l.language().empty() ? strings_->find(l.language()) : nullptr;
  TextFonts::Drawn d = fonts_->render(l.text(), language, st);
  SDL_Surface* s = d.surface;
  if (!s) return nullptr;
  Entry e;
  e.texture = SDL_CreateTextureFromSurface(renderer_, s);
  e.w = s->w;
  e.h = s->h;
  e.scale = d.scale;
  e.align = TextFonts::alignFor(st.align, language);
  e.lastUsed = frame;
  SDL_FreeSurface(s);
  if (!e.texture) return nullptr;
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  return &(texts_[key] = e);
}

void TextCache::evict(uint64_t before) {
  for (auto it = texts_.begin(); it != texts_.end();)
    if (it->second.lastUsed < before) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace eng
