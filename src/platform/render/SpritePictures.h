#pragma once
// What the renderer asks of the sprite cache: for each sprite drawn, the picture that serves
// its size on screen, made into a texture on first draw; and the frame's start and end.
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

struct SpriteAsset;

/// One picture of a sprite, made at one size.
struct SpritePicture {
  int w = 0, h = 0;
  bool opaque = false;  // every pixel fully opaque: drawn without blending
  // A rectangle of it, in its own pixels, wholly opaque where the rest is not (a panel's inside; empty: none).
  int coverX0 = 0, coverY0 = 0, coverX1 = 0, coverY1 = 0;
  uint64_t serial = 0;  // this picture's own number, never another's, while the cache lives
};

class SpritePictures {
 public:
  virtual ~SpritePictures() = default;
  /// The renderer the pictures' textures are made for (null: none now).
  virtual void setRenderer(SDL_Renderer* renderer) = 0;
  /// Moves finished pictures in; once per drawn frame, before picking.
  virtual void pump() = 0;
  /// The game's clock at this draw: a held frame's retries, with the clock still, are one moment.
  virtual void moment(double unscaledTime) = 0;
  /// Pixels between the longer sides of a swelling sprite's pictures near a longer side of
  /// `longer`: each edge steps by half as much. Four, doubled for each doubling of the side past
  /// 800 pixels, so a swell takes about as many pictures on a large screen as on a small one.
  static float swellStepPx(float longer) {
    float step = 4.0f;
    while (longer >= 200.0f * step && step < 64.0f) step *= 2.0f;
    return step;
  }
  /// How far a swelling sprite may be drawn from its step's picture's size: half a step, and rounding.
  static float swellSlackPx(float longer) { return swellStepPx(longer) * 0.5f + 1.0f; }
  /// The picture to draw the sprite `pxW` x `pxH` pixels, where `basePx` is its width at scale 1:
  /// the closest that serves, else the closest there is (null: none yet); more are asked for as
  /// needed, for a sprite that `swells` the one at the nearest step (swellStepPx). `ready` tells
  /// whether it may be shown (not missing, not blurred by upscaling); `stepComing`, that its step's
  /// picture is being made and this is another.
  virtual SpritePicture* pick(const SpriteAsset* sprite, float pxW, float pxH, float basePx, bool swells,
                              bool& ready, bool& stepComing) = 0;
  /// The picture's texture, made from its pixels on first use (null: it cannot be drawn).
  virtual SDL_Texture* upload(SpritePicture& picture) = 0;
  /// Waits until these sprites' pictures asked for are made (or a stop signal came).
  virtual void waitFor(const std::vector<const SpriteAsset*>& sprites) = 0;
  /// A frame was shown: the pictures it drew are the ones on screen.
  virtual void shown() = 0;
  /// Counts pictures made ready or freed: while it stays, the pictures a frame may draw are the same.
  virtual long changeCount() const = 0;
  /// Drops every texture (the renderer is going away).
  virtual void releaseTextures() = 0;
  /// Frees the pictures the last frame shown did not draw (low memory).
  virtual void releaseUnshown() = 0;
  /// The render device lost every texture: each picture that had one is made again.
  virtual void remakeTextures() = 0;
};

}  // namespace eng
