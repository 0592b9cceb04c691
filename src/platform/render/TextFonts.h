#pragma once
// The fonts texts are drawn in, all shipped with the game: the game's rounded font for the
// languages it covers, and for each other script the font its language names (strings/
// languages.json), set for that script and direction so that its letters are shaped. A text too
// big for its box, once wrapped, is drawn smaller until it fits.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/core/Math.h"
#include "platform/res/Strings.h"

struct _TTF_Font;
struct SDL_Surface;

namespace eng {

class TextFonts {
 public:
  static constexpr const char* kGameFont = "fonts/Comfortaa-Bold.ttf";
  /// No text is drawn smaller than this part of its size.
  static constexpr float kMinScale = 0.4f;

  struct Style {
    int px = 16;           // font height
    int wrapPx = 0;        // 0: lines break only at line breaks
    int outlinePx = 0;
    int align = 0;         // -1 left, 0 centre, 1 right, as the scene sets it
    int boxW = 0, boxH = 0;  // the room it has (0: unbounded)
    uint32_t fill = 0, outline = 0;  // 0xRRGGBB
  };
  struct Drawn {
    SDL_Surface* surface = nullptr;  // the caller frees it
    float scale = 1.0f;              // the font's size against the style's
  };

  TextFonts();
  ~TextFonts();
  TextFonts(const TextFonts&) = delete;
  TextFonts& operator=(const TextFonts&) = delete;

  /// The text in the font of `language` (null: the game's font), fitted to the style's box.
  Drawn render(const std::string& text, const Strings::Language* language, const Style& style);
  /// The size `render` gives, without keeping the picture.
  Vec2 measure(const std::string& text, const Strings::Language* language, const Style& style, float* scale = nullptr);
  /// Whether the font of `language` has a glyph for every character of `text`; else the first it lacks.
  bool covers(const std::string& text, const Strings::Language* language, uint32_t* missing = nullptr);
  /// The asset the language's texts are drawn with.
  static std::string fontFile(const Strings::Language* language);
  /// The alignment the language reads with: a text set to the left starts on the right in a
  /// right-to-left language.
  static int alignFor(int align, const Strings::Language* language);

 private:
  struct FontData {
    std::string bytes;
    bool usable = false;
  };
  _TTF_Font* font(const Strings::Language* language, int px);
  SDL_Surface* renderOnce(_TTF_Font* f, const std::string& text, const Style& style, int wrap, int outline);

  std::map<std::string, FontData> files_;
  std::map<std::tuple<std::string, int, std::string, bool>, _TTF_Font*> fonts_;
};

}  // namespace eng
