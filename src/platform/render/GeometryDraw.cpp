#include "platform/render/GeometryDraw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/render/DrawList.h"
#include "platform/render/PixelTexture.h"

namespace eng {

namespace {

// Live GPU copies and their textures, so they can all go before the renderer does.
std::unordered_map<void*, PixelTexture*>& gpuCopies() {
  static std::unordered_map<void*, PixelTexture*> copies;
  return copies;
}

void releaseCopy(void* handle) {
  gpuCopies().erase(handle);
  SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
}

// Rows y0..y1 (columns x0..x1) of the texture's pixels into its GPU copy, stored the right way up:
// row 0, the bottom edge, goes last, so the copy is drawn without a flip.
void uploadRows(SDL_Texture* tex, const PixelTexture& t, int x0, int y0, int x1, int y1) {
  const SDL_Rect rect{x0, t.height() - y1, x1 - x0, y1 - y0};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex, &rect, &pixels, &pitch) != 0) return;
  const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
  for (int y = y0; y < y1; ++y)
    std::memcpy(static_cast<char*>(pixels) + static_cast<std::ptrdiff_t>(y1 - 1 - y) * pitch,
                &t.pixels()[(static_cast<std::size_t>(y) * t.width() + x0) * 4], rowBytes);
  SDL_UnlockTexture(tex);
}

SDL_Texture* gpuTexture(SDL_Renderer* r, PixelTexture& t) {
  auto* tex = static_cast<SDL_Texture*>(t.gpu());
  if (!tex) {
    tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, t.width(), t.height());
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    gpuCopies()[tex] = &t;
    t.setGpu(tex, releaseCopy);
    (void)t.takePending();
    uploadRows(tex, t, 0, 0, t.width(), t.height());
  }
  SDL_SetTextureScaleMode(tex, t.pointFilter ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const PixelTexture::Rect p = t.takePending();
  if (p.x1 > p.x0 && p.y1 > p.y0) uploadRows(tex, t, p.x0, p.y0, p.x1, p.y1);
  return tex;
}

SDL_Color toSdl(Color c) {
  auto b = Color::toByte;
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

void drawTextureItem(SDL_Renderer* r, const DrawItem& it, Vec2 c, float W, float H) {
  auto* t = const_cast<PixelTexture*>(it.texture);
  SDL_Texture* tex = t ? gpuTexture(r, *t) : nullptr;
  if (!tex) return;
  const SDL_Color col = toSdl(it.color);
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  const SDL_FRect dst{c.x - W * 0.5f, c.y - H * 0.5f, W, H};
  // Turned, it takes the rotate path; upright, a plain scaled blend.
  if (it.rotation == 0.0f)
    SDL_RenderCopyF(r, tex, nullptr, &dst);
  else
    SDL_RenderCopyExF(r, tex, nullptr, &dst, -it.rotation, nullptr, SDL_FLIP_NONE);
}

void drawLineItem(SDL_Renderer* r, const DrawItem& it, Vec2 a, Vec2 b, float widthA, float widthB) {
  const Vec2 d = b - a;
  const float len = d.length();
  if (len <= 0.0f) return;
  const Vec2 n{-d.y / len, d.x / len};
  const SDL_Color ca = toSdl(it.color), cb = toSdl(it.endColor);
  const Vec2 pa = n * (widthA * 0.5f), pb = n * (widthB * 0.5f);
  const SDL_Vertex v[4] = {{{a.x + pa.x, a.y + pa.y}, ca, {0, 0}},
                           {{a.x - pa.x, a.y - pa.y}, ca, {0, 0}},
                           {{b.x - pb.x, b.y - pb.y}, cb, {0, 0}},
                           {{b.x + pb.x, b.y + pb.y}, cb, {0, 0}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
}

void adoptGpuCopy(PixelTexture& t, SDL_Texture* copy) {
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  gpuCopies()[copy] = &t;
  t.setGpu(copy, releaseCopy);
  (void)t.takePending();
}

void releaseGpuTextures() {
  // Each texture lets go of its copy through releaseCopy, which also forgets it here.
  const auto copies = gpuCopies();
  for (const auto& [handle, tex] : copies) tex->setGpu(nullptr, nullptr);
}

}  // namespace eng
