#include "platform/render/SvgRoot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <string>

namespace {

// The sprite's picture at w x h (ABGR, as the rasteriser gives it), or its rows y0 to y1 from a band's text.
SDL_Surface* rasterise(const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  SDL_Surface* out = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(raw);
  return out;
}

uint32_t at(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint32_t*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x];
}

// Art across every band's edge: a gradient fill, a circle and a curve, a view box off the origin. (A long
// steep stroke is left out: the rasteriser steps along an edge in fixed point and drifts by a pixel
// or more down a whole picture, where a band starts afresh.)
const std::string kArt =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="500" viewBox="-40 10 300 500">)"
    R"(<defs><radialGradient id="g" cx="50%" cy="40%" r="70%"><stop offset="0" stop-color="#FFF7C7"/>)"
    R"(<stop offset="100%" stop-color="#FF6A7E"/></radialGradient></defs>)"
    R"svg(<rect x="-40" y="10" width="300" height="500" fill="url(#g)"/>)svg"
    R"(<circle cx="110" cy="260" r="120" fill="#D62B45" fill-opacity="0.6"/>)"
    R"(<path d="M-40 300 C60 150 160 450 260 200 L260 320 Z" fill="#30A0E0"/></svg>)";

TEST(SvgRootTest, BandsMakeThePicturePixelForPixel) {
  for (const auto& [w, h, bands] : {std::tuple{300, 500, 2}, {421, 702, 3}, {97, 161, 5}}) {
    SDL_Surface* whole = rasterise(kArt, w, h);
    ASSERT_NE(whole, nullptr);
    int worst = 0;
    for (int b = 0; b < bands; ++b) {
      const int y0 = h * b / bands, y1 = h * (b + 1) / bands;
      const std::string text = eng::SvgRoot(kArt).band(w, h, y0, y1);
      ASSERT_FALSE(text.empty()) << w << "x" << h;
      SDL_Surface* band = rasterise(text, w, y1 - y0);
      ASSERT_NE(band, nullptr);
      ASSERT_GE(band->w, w);
      ASSERT_GE(band->h, y1 - y0);
      for (int y = y0; y < y1 && y < whole->h; ++y)
        for (int x = 0; x < w && x < whole->w; ++x)
          for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((at(whole, x, y) >> shift) & 0xFF) - int((at(band, x, y - y0) >> shift) & 0xFF)));
      SDL_FreeSurface(band);
    }
    // The same scale and place to a float's rounding: at most a shade of one channel at an edge.
    EXPECT_LE(worst, 2) << w << "x" << h << " in " << bands << " bands";
    SDL_FreeSurface(whole);
  }
}

TEST(SvgRootTest, ArtReadAgainstItsViewIsNotCut) {
  const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100")";
  for (const std::string& svg : {
           head + R"(><rect width="100" height="100"/></svg>)",                                  // no view box
           head + R"( viewBox="0 0 100 50"><rect width="100" height="50"/></svg>)",              // another shape
           head + R"( viewBox="0 0 100 100"><rect width="50%" height="100"/></svg>)",            // a length of the view
           head + R"( viewBox="0 0 100 100"><linearGradient gradientUnits="userSpaceOnUse"/></svg>)",
           head + R"( viewBox="0 0 100 100" preserveAspectRatio="none"><rect/></svg>)",
           head + R"( viewBox="0 0 100 100 )",                                                   // cut short
           std::string("<!-- <svg width=\"1\" height=\"1\" viewBox=\"0 0 1 1\"> -->"),
       })
    EXPECT_TRUE(eng::SvgRoot(svg).band(100, 100, 0, 50).empty()) << svg;
  // Rows outside the picture, none, or a picture of no size.
  for (const auto& [w, h, y0, y1] : {std::tuple{100, 100, -1, 50}, {100, 100, 50, 50}, {100, 100, 60, 101}, {0, 100, 0, 50}})
    EXPECT_TRUE(eng::SvgRoot(kArt).band(w, h, y0, y1).empty()) << w << "x" << h << " " << y0 << "-" << y1;
}

TEST(SvgRootTest, AStretchedPictureFillsItsOtherShape) {
  const std::string square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
                             R"(<rect width="100" height="100" fill="#E03030"/><rect y="90" width="100" height="10" fill="#3030E0"/></svg>)";
  for (const auto& [w, h] : {std::pair{60, 90}, {90, 60}, {100, 115}}) {
    SDL_Surface* s = rasterise(eng::SvgRoot(square).stretched(w, h), w, h);
    ASSERT_NE(s, nullptr);
    ASSERT_GE(s->w, w);
    ASSERT_GE(s->h, h);
    // Filled to its corners, the strip along the bottom a tenth of the height, the middle red.
    EXPECT_EQ(at(s, w / 2, h / 2), 0xFFE03030u) << w << "x" << h;
    EXPECT_EQ(at(s, w - 2, h - 2), 0xFF3030E0u) << w << "x" << h;
    EXPECT_EQ(at(s, 1, h * 88 / 100), 0xFFE03030u) << w << "x" << h;
    EXPECT_EQ(at(s, 1, h * 92 / 100), 0xFF3030E0u) << w << "x" << h;
    SDL_FreeSurface(s);
  }
  EXPECT_TRUE(eng::SvgRoot(R"(<svg width="100" height="100"><rect/></svg>)").stretched(60, 90).empty());
}

TEST(SvgRootTest, LengthsAsTheRasteriserReadsThem) {
  float v = 0;
  EXPECT_TRUE(eng::SvgRoot(R"(<svg width="540px" height="9">)").length("width", v));
  EXPECT_EQ(v, 540.0f);
  for (const char* svg : {R"(<svg width="54em">)", R"(<svg width="-3">)", R"(<svg width="">)", R"(<svg>)", ""})
    EXPECT_FALSE(eng::SvgRoot(svg).length("width", v)) << svg;
}

}  // namespace
