#pragma once
// The texels of sprite pictures drawn turned or flipped on a software screen, read back once into
// memory, so they are turned by hand (TurnedBlend) rather than by SDL's rotate path, which makes a
// scaled and a turned copy of the picture in freshly mapped memory on every draw.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/render/TurnedBlend.h"

namespace eng {

class SpriteTexels {
 public:
  /// The renderer the pictures are read back with (null: none); only a software one is.
  void attach(SDL_Renderer* renderer);
  /// The texels of the sprite picture numbered `serial`, its texture `tex` (null where they
  /// cannot be read back, or the renderer is not a software one).
  const ArgbPixels* find(uint64_t serial, SDL_Texture* tex);
  /// Forgets those not asked for a while; once a frame, before drawing frame `frame`.
  void age(uint64_t frame);
  /// Forgets every copy (the pictures were made again, or the renderer goes).
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::vector<uint32_t> px;  // empty: could not be read back
    ArgbPixels pixels;
    uint64_t seenAt = 0;
  };
  bool read(SDL_Texture* tex, Entry& e) const;

  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  uint64_t frame_ = 0;
  std::map<uint64_t, Entry> entries_;
};

}  // namespace eng
