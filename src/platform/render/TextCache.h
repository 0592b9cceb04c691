#pragma once
// The labels' texts as textures, by everything that decides their pixels, kept while drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Label;
class Strings;
class TextFonts;

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    float scale = 1.0f;  // the font's size against the label's: below 1 where it was shrunk to fit
    int align = 0;       // -1 left, 1 right, as drawn (turned about in a right-to-left language)
    uint64_t lastUsed = 0;
  };

  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The renderer new texts are made for, and the strings their languages are found in.
  void setRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
  void setStrings(Strings* strings) { strings_ = strings; }
  /// The label's text at these pixel sizes, drawn in frame `frame` (null: nothing to draw).
  Entry* get(const Label& l, float pxHeight, float wrapPx, float outlinePx, Vec2 boxPx, uint64_t frame);
  /// Frees the texts last drawn before frame `before`.
  void evict(uint64_t before);

 private:
  SDL_Renderer* renderer_ = nullptr;
  Strings* strings_ = nullptr;
  std::unique_ptr<TextFonts> fonts_;
  std::unordered_map<std::string, Entry> texts_;
};

}  // namespace eng
