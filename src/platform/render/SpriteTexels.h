#pragma once
// The pixels of sprite pictures that keep turning, read back once into CPU memory, so a software
// screen blends them in turned directly: SDL's rotate path makes a scaled and a turned copy of the
// picture on every draw, in memory freshly mapped and zeroed each time.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/render/PixelTexture.h"

namespace eng {

class SpriteTexels {
 public:
  /// The renderer the pictures are read back with (null: none); only a software one is.
  void attach(SDL_Renderer* renderer);
  /// The pixels of the sprite picture numbered `serial`, its texture `tex`, flipped as `flip`
  /// says, linearly filtered (null where they cannot be read back).
  const PixelTexture* find(uint64_t serial, SDL_Texture* tex, int flip);
  /// Forgets those not drawn for a while; once a frame, before drawing frame `frame`.
  void age(uint64_t frame);
  /// Forgets every copy (the pictures were made again, or the renderer goes).
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::unique_ptr<PixelTexture> texels;  // null: could not be read back
    uint64_t seenAt = 0;
  };
  std::unique_ptr<PixelTexture> read(SDL_Texture* tex, int flip) const;

  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  uint64_t frame_ = 0;
  std::map<std::pair<uint64_t, int>, Entry> entries_;
};

}  // namespace eng
