#include "platform/render/RotatedBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/PixelTexture.h"

namespace {

constexpr int kScreen = 100;
constexpr uint32_t kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// A 4 x 4 opaque blue picture with its top left texel red (row 0 of the pixels is the bottom edge).
std::vector<uint8_t> markedPicture() {
  std::vector<uint8_t> px(4 * 4 * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i + 2] = px[i + 3] = 255;
  const size_t topLeft = (3 * 4 + 0) * 4;
  px[topLeft] = 255, px[topLeft + 2] = 0;
  return px;
}

struct Screen {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kScreen, kScreen, 32, SDL_PIXELFORMAT_RGB888);
  Screen() { SDL_FillRect(s, nullptr, kBlack); }
  ~Screen() { SDL_FreeSurface(s); }
  uint32_t at(int x, int y) const { return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] | 0xFF000000u; }
};

// Where the red corner lands, turned clockwise on screen as SDL turns a picture; the picture is
// 40 pixels square on the screen's centre, so each corner texel covers a 10-pixel square.
struct Turn {
  float degrees;
  int redX, redY;
};

class RotatedBlendTurns : public ::testing::TestWithParam<Turn> {};

TEST_P(RotatedBlendTurns, TheCornerLandsWhereSdlTurnsItAndTheRestIsCovered) {
  const Turn turn = GetParam();
  eng::PixelTexture t(4, 4);
  const std::vector<uint8_t> px = markedPicture();
  t.loadRawData(px.data(), px.size());
  Screen screen;
  eng::blendRotated(screen.s, {0, 0, kScreen, kScreen}, t, {50, 50}, 40, 40, turn.degrees, {255, 255, 255, 255});
  EXPECT_EQ(screen.at(turn.redX, turn.redY), kRed);
  EXPECT_EQ(screen.at(100 - turn.redX, 100 - turn.redY), kBlue);  // the opposite corner
  EXPECT_EQ(screen.at(50, 50), kBlue);
  EXPECT_EQ(screen.at(5, 50), kBlack);  // outside the picture

  // SDL's own rotate path, on the same screen, puts the corner in the same place.
  Screen sdl;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl.s);
  ASSERT_NE(r, nullptr);
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
  std::vector<uint8_t> upright(px.size());
  for (int y = 0; y < 4; ++y) std::copy_n(&px[static_cast<size_t>(3 - y) * 16], 16, &upright[static_cast<size_t>(y) * 16]);
  SDL_UpdateTexture(tex, nullptr, upright.data(), 16);
  const SDL_FRect dst{30, 30, 40, 40};
  SDL_RenderCopyExF(r, tex, nullptr, &dst, turn.degrees, nullptr, SDL_FLIP_NONE);
  SDL_RenderPresent(r);
  EXPECT_EQ(sdl.at(turn.redX, turn.redY), kRed);
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
}

INSTANTIATE_TEST_SUITE_P(Turns, RotatedBlendTurns,
                         ::testing::Values(Turn{0, 35, 35}, Turn{90, 65, 35}, Turn{180, 65, 65}, Turn{-90, 35, 65},
                                           Turn{30, 40, 30}));

TEST(RotatedBlend, DrawsOnlyInsideTheClipAndNothingWhenClear) {
  eng::PixelTexture t(4, 4);
  const std::vector<uint8_t> px = markedPicture();
  t.loadRawData(px.data(), px.size());
  Screen clipped;
  eng::blendRotated(clipped.s, {0, 0, 50, kScreen}, t, {50, 50}, 40, 40, 10.0f, {255, 255, 255, 255});
  EXPECT_EQ(clipped.at(45, 50), kBlue);
  EXPECT_EQ(clipped.at(55, 50), kBlack);
  Screen clear;
  eng::blendRotated(clear.s, {0, 0, kScreen, kScreen}, t, {50, 50}, 40, 40, 10.0f, {255, 255, 255, 0});
  EXPECT_EQ(clear.at(50, 50), kBlack);
}

TEST(RotatedBlend, HalfOpaqueBlendsHalfwayAndATintScalesTheColour) {
  eng::PixelTexture t(4, 4);
  const std::vector<uint8_t> px = markedPicture();
  t.loadRawData(px.data(), px.size());
  Screen half;
  eng::blendRotated(half.s, {0, 0, kScreen, kScreen}, t, {50, 50}, 40, 40, 45.0f, {255, 255, 255, 128});
  EXPECT_NEAR(static_cast<int>(half.at(50, 50) & 0xFF), 128, 2);
  Screen tinted;
  eng::blendRotated(tinted.s, {0, 0, kScreen, kScreen}, t, {50, 50}, 40, 40, 45.0f, {255, 255, 128, 255});
  EXPECT_NEAR(static_cast<int>(tinted.at(50, 50) & 0xFF), 128, 2);
}

}  // namespace
