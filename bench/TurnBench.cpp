// A turning sprite on a software screen, drawn by SDL's rotate path and by the hand turn, and a
// masked picture made again for a bite.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/render/TurnedBlend.h"

namespace {

constexpr int kScreen = 1080;

// A soft-edged picture of `side` pixels, as a star or a falling fruit is.
std::vector<uint32_t> picture(int side) {
  std::vector<uint32_t> px(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int dx = 2 * x - side, dy = 2 * y - side, r2 = dx * dx + dy * dy, edge = side * side;
      const uint32_t a = r2 >= edge ? 0u : r2 > edge * 3 / 4 ? 128u : 255u;
      px[static_cast<size_t>(y) * side + x] = a << 24 | 0xF0A030u;
    }
  return px;
}

struct Screen {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreen, kScreen, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Screen() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// Arg: the picture's side in pixels, drawn at 1.3 times that, a little more turned each draw.
void BM_TurnedSpriteBySdl(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Screen s;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const std::vector<uint32_t> px = picture(side);
  SDL_Texture* tex = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
  SDL_UpdateTexture(tex, nullptr, px.data(), side * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  const float drawn = side * 1.3f;
  const SDL_FRect dst{100.3f, 120.6f, drawn, drawn};
  float degrees = 0;
  for (auto _ : state) {
    SDL_RenderCopyExF(s.renderer, tex, nullptr, &dst, degrees += 1.7f, nullptr, SDL_FLIP_NONE);
    SDL_RenderFlush(s.renderer);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drawn * drawn));
  SDL_DestroyTexture(tex);
}
BENCHMARK(BM_TurnedSpriteBySdl)->Arg(64)->Arg(400);

void BM_TurnedSpriteByHand(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Screen s;
  const std::vector<uint32_t> px = picture(side);
  const eng::ArgbPixels pic{px.data(), side, side};
  const float drawn = side * 1.3f;
  const SDL_FRect dst{100.3f, 120.6f, drawn, drawn};
  float degrees = 0;
  for (auto _ : state)
    eng::blendTurned(s.surface, {0, 0, kScreen, kScreen}, pic,
                     eng::placeOf(dst, {drawn * 0.5f, drawn * 0.5f}, degrees += 1.7f, SDL_FLIP_NONE), {255, 255, 255, 255});
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drawn * drawn));
}
BENCHMARK(BM_TurnedSpriteByHand)->Arg(64)->Arg(400);

}  // namespace
