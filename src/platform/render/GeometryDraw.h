#pragma once
// Drawing of the CPU-side textures and of two-point lines for the renderer, and the GPU copies
// of those textures (made on first draw, refreshed by the rectangle that changed).
#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

struct DrawItem;
class PixelTexture;

/// Draws a Texture item centred on screen point c, W x H pixels, rotated by the item's rotation.
void drawTextureItem(SDL_Renderer* r, const DrawItem& it, Vec2 c, float W, float H);
/// Draws a Line item between two screen points; widths in pixels.
void drawLineItem(SDL_Renderer* r, const DrawItem& it, Vec2 a, Vec2 b, float widthA, float widthB);
/// Makes `copy` (RGBA, holding the texture's pixels the right way up) the texture's GPU copy, owned by it.
void adoptGpuCopy(PixelTexture& t, SDL_Texture* copy);
/// Destroys every GPU copy (before the renderer goes); textures make new ones when drawn again.
void releaseGpuTextures();

}  // namespace eng
