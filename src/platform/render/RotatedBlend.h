#pragma once
// A turning picture blended straight into a software screen's pixels: each screen pixel of the
// turned box samples the picture once, where SDL's rotate path makes a scaled and a turned copy
// of the picture on every draw.
#include <SDL.h>

#include "platform/core/Math.h"

namespace eng {

class PixelTexture;

/// Blends the texture, W x H pixels centred on `c` and turned `degrees` clockwise on screen, into
/// the 32-bit xRGB surface `screen`, inside `clip`; `mod` tints it and sets its opacity.
void blendRotated(SDL_Surface* screen, const SDL_Rect& clip, const PixelTexture& t, Vec2 c, float W, float H,
                  float degrees, SDL_Color mod);

}  // namespace eng
