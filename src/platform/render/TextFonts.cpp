#include "platform/render/TextFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace eng {

namespace {

// The next code point of UTF-8 `s` from `i` (moved past it); U+FFFD for a broken sequence.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (b >= 0x80 && more == 0) return 0xFFFD;
  uint32_t c = more == 3 ? b & 0x07u : more == 2 ? b & 0x0Fu : more == 1 ? b & 0x1Fu : b;
  for (; more > 0; --more) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  }
  return c;
}

}  // namespace

TextFonts::TextFonts() = default;

TextFonts::~TextFonts() {
  if (TTF_WasInit())
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

std::string TextFonts::fontFile(const Strings::Language* language) {
  return language && !language->font.empty() ? language->font : kGameFont;
}

int TextFonts::alignFor(int align, const Strings::Language* language) {
  return language && language->rightToLeft ? -align : align;
}

TTF_Font* TextFonts::font(const Strings::Language* language, int px) {
  const std::string file = fontFile(language);
  const std::string script = language ? language->script : std::string();
  const bool rtl = language && language->rightToLeft;
  const auto key = std::make_tuple(file, px, script, rtl);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  auto [data, fresh] = files_.try_emplace(file);
  if (fresh) {
    // Every font ships with the game: no system font is looked for, so text looks the same everywhere.
    data->second.usable = Assets::read(file, data->second.bytes) && !data->second.bytes.empty();
    if (!data->second.usable) logError("Font " + Assets::root() + file + " is missing or unreadable: text is not drawn");
  }
  if (!data->second.usable) return nullptr;
  FontData& d = data->second;
  TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(d.bytes.data(), static_cast<int>(d.bytes.size())), 1, px);
  if (!f) {
    logError("Font " + Assets::root() + file + " cannot be used (" + TTF_GetError() + "): text is not drawn");
    d.usable = false;
    return nullptr;
  }
  // Letters that join (Arabic) or stack (Devanagari) are shaped only when the script is known.
  if (!script.empty() && TTF_SetFontScriptName(f, script.c_str()) != 0)
    logWarning("Font " + file + ": script " + script + " not set (" + TTF_GetError() + ")");
  if (rtl) TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
  fonts_[key] = f;
  return f;
}

SDL_Surface* TextFonts::renderOnce(TTF_Font* f, const std::string& text, const Style& style, int wrap, int outline) {
  auto color = [](uint32_t rgb) {
    return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
  };
  const int align = style.align < 0 ? TTF_WRAPPED_ALIGN_LEFT : style.align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER;
  TTF_SetFontWrappedAlign(f, align);
  const int inner = std::max(0, wrap - 2 * outline);
  TTF_SetFontOutline(f, 0);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), color(style.fill), inner);
  if (!s || outline <= 0) return s;
  TTF_SetFontOutline(f, outline);
  SDL_Surface* o = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), color(style.outline), inner);
  TTF_SetFontOutline(f, 0);
  if (!o) return s;
  SDL_Rect at{outline, outline, s->w, s->h};
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(s, nullptr, o, &at);
  SDL_FreeSurface(s);
  return o;
}

TextFonts::Drawn TextFonts::render(const std::string& text, const Strings::Language* language, const Style& style) {
  Style st = style;
  st.align = alignFor(style.align, language);
  float scale = 1.0f;
  for (;;) {
    const int px = std::max(4, static_cast<int>(std::lround(style.px * scale)));
    TTF_Font* f = font(language, px);
    if (!f) return {};
    // The wrap width stays: a smaller font fits more on a line.
    SDL_Surface* s = renderOnce(f, text, st, style.wrapPx, static_cast<int>(std::lround(style.outlinePx * scale)));
    if (!s) return {};
    // English is laid out as designed, never shrunk: its boxes were drawn around it.
    const bool source = !language || language->code == Strings::kSource;
    const bool fits = source || ((style.boxW <= 0 || s->w <= style.boxW + 1) && (style.boxH <= 0 || s->h <= style.boxH + 1));
    if (fits || scale <= kMinScale) return {s, scale};
    SDL_FreeSurface(s);
    scale = std::max(kMinScale, scale * 0.92f);
  }
}

Vec2 TextFonts::measure(const std::string& text, const Strings::Language* language, const Style& style, float* scale) {
  Drawn d = render(text, language, style);
  if (!d.surface) return {};
  const Vec2 size{static_cast<float>(d.surface->w), static_cast<float>(d.surface->h)};
  if (scale) *scale = d.scale;
  SDL_FreeSurface(d.surface);
  return size;
}

bool TextFonts::covers(const std::string& text, const Strings::Language* language, uint32_t* missing) {
  TTF_Font* f = font(language, 24);
  for (size_t i = 0; i < text.size();) {
    const uint32_t c = nextCodePoint(text, i);
    if (c == '\n' || c == ' ') continue;
    if (!f || !TTF_GlyphIsProvided32(f, c)) {
      if (missing) *missing = c;
      return false;
    }
  }
  return true;
}

}  // namespace eng
