#pragma once
// A sprite picture drawn turned or flipped on a software screen, sampled by hand: each screen pixel
// of the turned box samples the picture once (filtered), and blends as SDL's own blend of an
// ARGB picture onto an xRGB screen does, so a picture made turned once and drawn by the renderer
// (TurnedPictures) shows the very pixels the turn drawn by hand did.
#include <SDL.h>

#include <cstdint>

namespace eng {

/// A picture's texels: ARGB words, row 0 at the top.
struct ArgbPixels {
  const uint32_t* px = nullptr;
  int w = 0, h = 0;
};

/// Where a picture is drawn: the whole pixel its rectangle's top left is in, its size, the pivot
/// from that corner, the turn clockwise on screen and SDL's flip.
struct TurnedPlace {
  int x = 0, y = 0;
  float w = 0, h = 0;
  SDL_FPoint pivot{};
  float degrees = 0;
  int flip = 0;
};

/// The place of a rectangle `dst` turned `degrees` about `pivot` (from its top left) and flipped:
/// its samples depend on the whole pixels it starts at alone, so one picture made turned serves
/// wherever it stands, on a screen or a picture moved by whole pixels.
TurnedPlace placeOf(const SDL_FRect& dst, SDL_FPoint pivot, float degrees, int flip);
/// The box of screen pixels the drawn picture can touch, from the place's corner (x, y).
SDL_Rect turnedBounds(const TurnedPlace& at);
/// Blends the picture, placed as `at` says, into the 32-bit xRGB surface `screen` inside `clip`;
/// `mod` tints it and sets its opacity as a texture's colour and alpha mod do.
void blendTurned(SDL_Surface* screen, const SDL_Rect& clip, const ArgbPixels& pic, const TurnedPlace& at, SDL_Color mod);
/// Writes the picture's samples, placed as `at` says, into `out` (`bounds`'s size, ARGB, clear
/// where nothing is drawn), its pixel (0, 0) being `bounds`'s corner.
void sampleTurned(uint32_t* out, const SDL_Rect& bounds, const ArgbPixels& pic, const TurnedPlace& at);

}  // namespace eng
