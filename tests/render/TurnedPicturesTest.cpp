#include "platform/render/TurnedPictures.h"

#include "platform/render/SpriteTexels.h"
#include "platform/render/TurnedBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kScreen = 160;

// Where and how a picture is drawn turned: its rectangle (it may start off the screen), turn, and
// tint and opacity.
struct Draw {
  float x, y, w, h, degrees;
  int flip;
  SDL_Color mod = {255, 255, 255, 255};
};

class TurnedPicturesDraws : public ::testing::TestWithParam<Draw> {};

enum class Way { MadeTurned, ByHand, BySdl };

// Draws the picture made turned, turned by hand or by SDL's own turn, and answers the screen's pixels.
std::vector<uint32_t> drawn(const Draw& d, Way way) {
  const bool madeTurned = way == Way::MadeTurned;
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
  SDL_SetTextureColorMod(tex, d.mod.r, d.mod.g, d.mod.b);
  SDL_SetTextureAlphaMod(tex, d.mod.a);
  eng::SpriteTexels texels;
  texels.attach(r);
  eng::TurnedPictures turned(texels);
  turned.attach(r);
  const eng::TurnedPictures::Turned* t = nullptr;
  for (uint64_t frame = 1; madeTurned && !t && frame < 20; ++frame)
    t = turned.find(1, tex, d.w, d.h, pivot, d.degrees, d.flip, frame);
  if (madeTurned) {
    EXPECT_NE(t, nullptr) << "a steady turn is made turned";
    if (t) {
      const eng::TurnedPlace place = eng::placeOf(dst, pivot, d.degrees, d.flip);
      const SDL_Rect at{place.x - t->left, place.y - t->top, t->w, t->h};
      SDL_SetTextureColorMod(t->tex, d.mod.r, d.mod.g, d.mod.b);
      SDL_SetTextureAlphaMod(t->tex, d.mod.a);
      SDL_RenderCopy(r, t->tex, nullptr, &at);
    }
    SDL_RenderPresent(r);
  } else if (way == Way::BySdl) {
    SDL_RenderCopyExF(r, tex, nullptr, &dst, d.degrees, &pivot, static_cast<SDL_RendererFlip>(d.flip));
    SDL_RenderPresent(r);
  } else {
    const eng::ArgbPixels* pic = texels.find(1, tex);
    EXPECT_NE(pic, nullptr) << "a software renderer's picture reads back";
    SDL_RenderPresent(r);
    if (pic)
      eng::blendTurned(screen, {0, 0, kScreen, kScreen}, *pic,
                       eng::placeOf(dst, pivot, d.degrees, d.flip), d.mod);
  }
  std::vector<uint32_t> out(static_cast<size_t>(kScreen) * kScreen);
  for (int y = 0; y < kScreen; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * kScreen], static_cast<char*>(screen->pixels) + y * screen->pitch, kScreen * 4);
  turned.clear();
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(screen);
  return out;
}

TEST_P(TurnedPicturesDraws, APictureMadeTurnedDrawsTheVeryPixelsOfTheTurnDrawnByHand) {
  const std::vector<uint32_t> made = drawn(GetParam(), Way::MadeTurned), byHand = drawn(GetParam(), Way::ByHand);
  const std::vector<uint32_t> bySdl = drawn(GetParam(), Way::BySdl);
  size_t differ = 0, drawnOn = 0, farFromSdl = 0;
  const auto near = [](uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16})
      most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most <= 48;
  };
  for (int y = 0; y < kScreen; ++y)
    for (int x = 0; x < kScreen; ++x) {
      const size_t i = static_cast<size_t>(y) * kScreen + x;
      differ += (made[i] & 0xFFFFFFu) != (byHand[i] & 0xFFFFFFu);
      drawnOn += (byHand[i] & 0xFFFFFFu) != 0x336699u;
      // The same turn, flip and place as SDL's own, give or take a pixel where SDL rounds
      // its place, and its edges (not filtered) aside.
      bool close = false;
      for (int dy = -1; dy <= 1 && !close; ++dy)
        for (int dx = -1; dx <= 1 && !close; ++dx) {
          const int sx = std::clamp(x + dx, 0, kScreen - 1), sy = std::clamp(y + dy, 0, kScreen - 1);
          close = near(byHand[i], bySdl[static_cast<size_t>(sy) * kScreen + sx]);
        }
      farFromSdl += !close;
    }
  EXPECT_EQ(differ, 0u);
  EXPECT_GT(drawnOn, 200u) << "the picture is on the screen";
  EXPECT_LT(farFromSdl, drawnOn / 20) << "of " << drawnOn << " pixels drawn";
}

INSTANTIATE_TEST_SUITE_P(Draws, TurnedPicturesDraws,
                         ::testing::Values(Draw{40.3f, 50.7f, 61.5f, 40.2f, 17.0f, SDL_FLIP_NONE},
                                           Draw{40.0f, 50.0f, 48.0f, 32.0f, -35.0f, SDL_FLIP_NONE},
                                           Draw{70.6f, 20.2f, 37.0f, 55.5f, 0.0f, SDL_FLIP_HORIZONTAL},
                                           Draw{60.0f, 60.0f, 50.0f, 50.0f, 90.0f, SDL_FLIP_VERTICAL},
                                           Draw{-20.4f, -10.8f, 70.0f, 45.0f, 8.0f, SDL_FLIP_NONE},
                                           Draw{120.5f, 130.5f, 60.0f, 40.0f, -120.0f, SDL_FLIP_HORIZONTAL},
                                           Draw{40.3f, 50.7f, 61.5f, 40.2f, 17.0f, SDL_FLIP_NONE, {255, 255, 255, 140}},
                                           Draw{30.0f, 40.0f, 48.0f, 32.0f, 200.0f, SDL_FLIP_VERTICAL, {250, 180, 90, 255}},
                                           Draw{50.2f, 45.9f, 33.0f, 70.0f, -64.0f, SDL_FLIP_NONE, {90, 200, 255, 60}}));

TEST(TurnedPictures, ATurnThatKeepsChangingOrComesAndGoesIsNeverMadeNorOneWithoutASoftwareRenderer) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
  eng::SpriteTexels texels;
  eng::TurnedPictures turned(texels);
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
