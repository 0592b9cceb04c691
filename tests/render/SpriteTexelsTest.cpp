#include "platform/render/SpriteTexels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/render/RotatedBlend.h"

namespace {

constexpr int kW = 24, kH = 16, kScreen = 96;

// A picture with soft edges and a corner of its own, so a flip or a shifted texel shows; ARGB words.
uint32_t texel(int x, int y) {
  return (x < 8 && y < 6 ? 0xFFFF2020u : 0x80000000u | (x * 10u) << 8 | y * 15u) | (x == 0 || y == 0 ? 0 : 0xFF000000u);
}

struct Screen {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreen, kScreen, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
  Screen() {
    std::vector<uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px[static_cast<size_t>(y) * kW + x] = texel(x, y);
    SDL_UpdateTexture(tex, nullptr, px.data(), kW * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  }
  ~Screen() {
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  uint32_t at(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, static_cast<const char*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    return v & 0xFFFFFFu;
  }
};

TEST(SpriteTexels, ReadsBackThePicturesVeryTexelsFlippedAsDrawnRowZeroAtTheBottom) {
  Screen s;
  eng::SpriteTexels texels;
  texels.attach(s.renderer);
  texels.age(1);
  for (int flip : {0, int{SDL_FLIP_HORIZONTAL}, int{SDL_FLIP_VERTICAL}, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL}) {
    const eng::PixelTexture* t = texels.find(7, s.tex, flip);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->width(), kW);
    ASSERT_EQ(t->height(), kH);
    EXPECT_EQ(texels.find(7, s.tex, flip), t) << "read once, then kept";
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int sx = flip & SDL_FLIP_HORIZONTAL ? kW - 1 - x : x, sy = flip & SDL_FLIP_VERTICAL ? kH - 1 - y : y;
        const uint32_t argb = texel(sx, sy);
        const uint8_t* p = t->pixels().data() + (static_cast<size_t>(kH - 1 - y) * kW + x) * 4;
        const uint32_t got = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        ASSERT_EQ(got, argb) << "flip " << flip << " at " << x << "," << y;
      }
  }
  // Not drawn for a while, they go; without a software renderer there are none.
  texels.age(1000);
  texels.attach(nullptr);
  EXPECT_EQ(texels.find(7, s.tex, 0), nullptr);
}

TEST(SpriteTexels, APictureBlendedInTurnedFromItsTexelsLooksAsTheRenderersOwnTurn) {
  for (float degrees : {17.0f, -35.0f, 90.0f, 160.0f}) {
    Screen ours, sdl;
    SDL_FillRect(ours.surface, nullptr, 0x336699u);
    SDL_FillRect(sdl.surface, nullptr, 0x336699u);
    const SDL_FRect dst{20.3f, 30.6f, 48.0f, 32.0f};
    const SDL_FPoint pivot{24.0f, 16.0f};
    SDL_RenderCopyExF(sdl.renderer, sdl.tex, nullptr, &dst, degrees, &pivot, SDL_FLIP_NONE);
    SDL_RenderPresent(sdl.renderer);
    eng::SpriteTexels texels;
    texels.attach(ours.renderer);
    const eng::PixelTexture* t = texels.find(1, ours.tex, 0);
    ASSERT_NE(t, nullptr);
    // Placed as the drawer places it: from the rectangle's whole pixels, as the renderer's turn does.
    eng::blendRotated(ours.surface, {0, 0, kScreen, kScreen}, *t, {20.0f + 24.0f, 30.0f + 16.0f}, 48.0f, 32.0f, degrees,
                      {255, 255, 255, 255});
    // Resampled once rather than twice: each channel within a few steps, bar pixels along the
    // picture's edge (its outline, 160 pixels long, is filtered otherwise).
    int far = 0;
    long total = 0;
    for (int y = 0; y < kScreen; ++y)
      for (int x = 0; x < kScreen; ++x) {
        int most = 0;
        for (int shift : {0, 8, 16}) {
          const int d = std::abs(static_cast<int>((ours.at(x, y) >> shift) & 0xFF) - static_cast<int>((sdl.at(x, y) >> shift) & 0xFF));
          total += d;
          most = std::max(most, d);
        }
        far += most > 48;
      }
    EXPECT_LT(far, 160) << degrees << " degrees";
    // And in the very place: the picture's weight over the background centred alike.
    double sum[2] = {}, cx[2] = {}, cy[2] = {};
    for (int k = 0; k < 2; ++k)
      for (int y = 0; y < kScreen; ++y)
        for (int x = 0; x < kScreen; ++x) {
          const uint32_t v = (k ? sdl : ours).at(x, y);
          const double w = std::abs(static_cast<int>(v >> 16) - 0x33) + std::abs(static_cast<int>((v >> 8) & 0xFF) - 0x66) +
                           std::abs(static_cast<int>(v & 0xFF) - 0x99);
          sum[k] += w, cx[k] += w * x, cy[k] += w * y;
        }
    EXPECT_NEAR(cx[0] / sum[0], cx[1] / sum[1], 0.25) << degrees << " degrees";
    EXPECT_NEAR(cy[0] / sum[0], cy[1] / sum[1], 0.25) << degrees << " degrees";
    EXPECT_LT(total / (kScreen * kScreen * 3.0), 2.0) << degrees << " degrees";
  }
}

}  // namespace
