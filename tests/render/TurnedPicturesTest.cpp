#include "platform/render/TurnedPictures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kScreen = 160;

// Where and how a picture is drawn turned: its rectangle (it may start off the screen) and turn.
struct Draw {
  float x, y, w, h, degrees;
  int flip;
};

class TurnedPicturesDraws : public ::testing::TestWithParam<Draw> {};

// Draws the picture as the renderer's own turn does, or with the picture made turned, and
// answers the screen's pixels.
std::vector<uint32_t> drawn(const Draw& d, bool madeTurned) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kScreen, kScreen, 32, SDL_PIXELFORMAT_RGB888);
  SDL_FillRect(screen, nullptr, 0xFF336699u);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  // A picture with soft edges and a corner of its own, so a turn, a flip or a shifted pixel shows.
  std::vector<uint32_t> px(24 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      px[static_cast<size_t>(y) * 24 + x] = (x < 8 && y < 6 ? 0xFFFF2020u : 0x80000000u | (x * 10u) << 8 | y * 15u) |
                                            (x == 0 || y == 0 ? 0 : 0xFF000000u);
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 24, 16);
  SDL_UpdateTexture(tex, nullptr, px.data(), 24 * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  const SDL_FRect dst{d.x, d.y, d.w, d.h};
  const SDL_FPoint pivot{d.w * 0.5f, d.h * 0.5f};
  eng::TurnedPictures turned;
  turned.attach(r);
  const eng::TurnedPictures::Turned* t = nullptr;
  for (uint64_t frame = 1; madeTurned && !t && frame < 20; ++frame)
    t = turned.find(1, tex, d.w, d.h, pivot, d.degrees, d.flip, frame);
  if (madeTurned) {
    EXPECT_NE(t, nullptr) << "a steady turn is made turned";
    if (t) {
      const SDL_Rect at{static_cast<int>(d.x) - t->left, static_cast<int>(d.y) - t->top, t->w, t->h};
      SDL_RenderCopy(r, t->tex, nullptr, &at);
    }
  } else {
    SDL_RenderCopyExF(r, tex, nullptr, &dst, d.degrees, &pivot, static_cast<SDL_RendererFlip>(d.flip));
  }
  SDL_RenderPresent(r);
  std::vector<uint32_t> out(static_cast<size_t>(kScreen) * kScreen);
  for (int y = 0; y < kScreen; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * kScreen], static_cast<char*>(screen->pixels) + y * screen->pitch, kScreen * 4);
  turned.clear();
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(screen);
  return out;
}

TEST_P(TurnedPicturesDraws, APictureMadeTurnedDrawsTheVeryPixelsOfTheRenderersOwnTurn) {
  EXPECT_TRUE(drawn(GetParam(), true) == drawn(GetParam(), false));
}

INSTANTIATE_TEST_SUITE_P(Draws, TurnedPicturesDraws,
                         ::testing::Values(Draw{40.3f, 50.7f, 61.5f, 40.2f, 17.0f, SDL_FLIP_NONE},
                                           Draw{40.0f, 50.0f, 48.0f, 32.0f, -35.0f, SDL_FLIP_NONE},
                                           Draw{70.6f, 20.2f, 37.0f, 55.5f, 0.0f, SDL_FLIP_HORIZONTAL},
                                           Draw{60.0f, 60.0f, 50.0f, 50.0f, 90.0f, SDL_FLIP_VERTICAL},
                                           Draw{-20.4f, -10.8f, 70.0f, 45.0f, 8.0f, SDL_FLIP_NONE},
                                           Draw{120.5f, 130.5f, 60.0f, 40.0f, -120.0f, SDL_FLIP_HORIZONTAL}));

TEST(TurnedPictures, ATurnThatKeepsChangingOrComesAndGoesIsNeverMadeNorOneWithoutASoftwareRenderer) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
  eng::TurnedPictures turned;
  turned.attach(r);
  for (uint64_t frame = 1; frame < 40; ++frame)
    EXPECT_EQ(turned.find(1, tex, 20, 20, {10, 10}, static_cast<float>(frame), 0, frame), nullptr);
  // Drawn every other frame, it is never steady either.
  for (uint64_t frame = 1; frame < 40; frame += 2) EXPECT_EQ(turned.find(2, tex, 20, 20, {10, 10}, 5, 0, frame), nullptr);
  turned.attach(nullptr);
  for (uint64_t frame = 1; frame < 40; ++frame) EXPECT_EQ(turned.find(3, tex, 20, 20, {10, 10}, 5, 0, frame), nullptr);
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(screen);
}

}  // namespace
