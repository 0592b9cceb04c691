#pragma once
// Sprite pictures drawn at a steady turn or flip, made turned once: a picture already turned is a
// plain blend, where a turn drawn by hand samples the picture for each pixel. Made with the very
// samples the hand turn (TurnedBlend) draws, so a piece that comes to rest does not shift a pixel.
// Only for software renderers: a GPU turns pictures for nothing.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/render/SpriteTexels.h"

namespace eng {

class TurnedPictures {
 public:
  /// A picture made turned: drawn unscaled, its top left `left` and `top` pixels before the
  /// whole pixel the item's rectangle starts at, the very pixels the hand turn would draw.
  struct Turned {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int left = 0, top = 0;
  };

  /// The pictures' texels are read with `texels`.
  explicit TurnedPictures(SpriteTexels& texels) : texels_(texels) {}
  ~TurnedPictures() { clear(); }
  TurnedPictures(const TurnedPictures&) = delete;
  TurnedPictures& operator=(const TurnedPictures&) = delete;

  /// The renderer pictures are made with and for (null: none); whether it is a software one.
  void attach(SDL_Renderer* renderer);
  /// The sprite picture numbered `serial`, its texture `tex`, drawn `w` x `h` pixels, turned
  /// `degrees` clockwise about `pivot` (from the rectangle's top left) and flipped as `flip` says,
  /// in frame `frame`: made turned once it has been drawn so for a few frames in a row (null
  /// until then, or where the renderer is not a software one).
  const Turned* find(uint64_t serial, SDL_Texture* tex, float w, float h, SDL_FPoint pivot, float degrees, int flip,
                     uint64_t frame);
  /// Frees those not drawn for a while; once a frame.
  void age(uint64_t frame);
  /// The device lost the turned pictures: each is made again, at once, when next drawn, so the
  /// screen is drawn as it was.
  void lose();
  /// Destroys every turned picture and forgets them (the renderer goes).
  void clear();

 private:
  using Key = std::tuple<uint64_t, float, float, float, float, float, int>;
  struct Entry {
    Turned turned;
    int frames = 0;       // frames in a row it was drawn so
    uint64_t seenAt = 0;  // the last of them
    bool lost = false;    // made once, its texture lost with the device
  };
  bool make(const Key& key, SDL_Texture* tex, Entry& e);

  SpriteTexels& texels_;
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  std::map<Key, Entry> entries_;
  int made_ = 0;
  uint64_t madeAt_ = 0;  // the frame the last was made in
};

}  // namespace eng
