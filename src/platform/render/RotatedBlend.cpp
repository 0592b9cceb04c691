#include "platform/render/RotatedBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "platform/render/PixelTexture.h"

namespace eng {

namespace {

// Texels are RGBA bytes: read as one word, red and blue are one pair of 8-bit lanes, green and alpha the other.
constexpr uint32_t kLanes = 0x00FF00FFu;

uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {  // w out of 256
  const uint32_t rb = (((a & kLanes) * (256 - w) + (b & kLanes) * w) >> 8) & kLanes;
  const uint32_t ga = ((((a >> 8) & kLanes) * (256 - w) + ((b >> 8) & kLanes) * w) >> 8) & kLanes;
  return rb | ga << 8;
}

// The picture's texels with row 0 at the top; off the picture, the nearest edge texel made clear,
// so a filtered edge fades without darkening.
struct Texels {
  const uint8_t* bottomRow;
  int w, h;
  const uint8_t* rowAt(int y) const { return bottomRow + static_cast<size_t>(h - 1 - y) * w * 4; }
  /// The four texels from (x, y) to (x + 1, y + 1), filtered; each must be on the picture.
  uint32_t inside(int x, int y, uint32_t wu, uint32_t wv) const {
    const uint8_t* top = rowAt(y) + static_cast<size_t>(x) * 4;
    const uint8_t* below = top - static_cast<size_t>(w) * 4;
    uint32_t q[4];
    std::memcpy(&q[0], top, 8);
    std::memcpy(&q[2], below, 8);
    return lerp(lerp(q[0], q[1], wu), lerp(q[2], q[3], wu), wv);
  }
  uint32_t at(int x, int y) const {
    const bool off = x < 0 || y < 0 || x >= w || y >= h;
    x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
    uint32_t v;
    std::memcpy(&v, rowAt(y) + static_cast<size_t>(x) * 4, 4);
    return off ? v & 0x00FFFFFFu : v;
  }
};

}  // namespace

void blendRotated(SDL_Surface* screen, const SDL_Rect& clip, const PixelTexture& t, Vec2 c, float W, float H,
                  float degrees, SDL_Color mod) {
  const Texels tx{t.pixels().data(), t.width(), t.height()};
  if (tx.w <= 0 || tx.h <= 0 || W < 1.0f || H < 1.0f || mod.a == 0) return;
  const float a = degrees * kPi / 180.0f, cs = std::cos(a), sn = std::sin(a);
  // The turned box on screen, cut to the clip and the screen.
  const float ex = (std::fabs(W * cs) + std::fabs(H * sn)) * 0.5f, ey = (std::fabs(W * sn) + std::fabs(H * cs)) * 0.5f;
  const int x0 = std::max({0, clip.x, static_cast<int>(std::floor(c.x - ex))});
  const int y0 = std::max({0, clip.y, static_cast<int>(std::floor(c.y - ey))});
  const int x1 = std::min({screen->w, clip.x + clip.w, static_cast<int>(std::ceil(c.x + ex))});
  const int y1 = std::min({screen->h, clip.y + clip.h, static_cast<int>(std::ceil(c.y + ey))});
  if (x1 <= x0 || y1 <= y0) return;
  // A screen pixel's centre, turned back and scaled, is a point of the picture: stepped in 16.16
  // fixed point along a row, less half a texel where the filter takes four around it.
  const float sx = tx.w / W, sy = tx.h / H, half = t.pointFilter ? 0.0f : 0.5f;
  const auto fixed = [](float v) { return static_cast<int32_t>(std::lround(v * 65536.0f)); };
  const int32_t du = fixed(cs * sx), dv = fixed(-sn * sy);
  const uint32_t tint = uint32_t{mod.r} << 16 | uint32_t{mod.g} << 8 | mod.b;
  if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(screen->pixels) + static_cast<ptrdiff_t>(y) * screen->pitch);
    const float dx = x0 + 0.5f - c.x, dy = y + 0.5f - c.y;
    int32_t u = fixed((dx * cs + dy * sn + W * 0.5f) * sx - half), v = fixed((-dx * sn + dy * cs + H * 0.5f) * sy - half);
    // Most of a turned box is off the picture: the row starts and ends where its samples can touch
    // it, a pixel to spare on either side (each pixel is still checked).
    int from = x0, to = x1;
    for (const auto& [at, step, size] : {std::tuple{u, du, tx.w}, std::tuple{v, dv, tx.h}}) {
      const double lo = -65536.0 - at, hi = size * 65536.0 - at;  // inside while lo <= step * k < hi
      if (step == 0) {
        if (lo > 0 || hi <= 0) from = to;
        continue;
      }
      const double k0 = (step > 0 ? lo : hi) / step, k1 = (step > 0 ? hi : lo) / step;
      from = std::max(from, x0 + static_cast<int>(std::max(-1.0, std::floor(k0) - 1)));
      to = std::min(to, x0 + static_cast<int>(std::min(static_cast<double>(x1 - x0), std::ceil(k1) + 1)));
    }
    u += du * (from - x0), v += dv * (from - x0);
    for (int x = from; x < to; ++x, u += du, v += dv) {
      const int iu = u >> 16, iv = v >> 16;  // arithmetic shifts: the floor
      if (iu < -1 || iv < -1 || iu >= tx.w || iv >= tx.h) continue;
      uint32_t s;
      if (t.pointFilter) {
        if (iu < 0 || iv < 0) continue;
        s = tx.at(iu, iv);
      } else {
        const uint32_t wu = (static_cast<uint32_t>(u) >> 8) & 0xFF, wv = (static_cast<uint32_t>(v) >> 8) & 0xFF;
        if (iu >= 0 && iv >= 0 && iu + 1 < tx.w && iv + 1 < tx.h)
          s = tx.inside(iu, iv, wu, wv);
        else
          s = lerp(lerp(tx.at(iu, iv), tx.at(iu + 1, iv), wu), lerp(tx.at(iu, iv + 1), tx.at(iu + 1, iv + 1), wu), wv);
      }
      const uint32_t alpha = ((s >> 24) * mod.a * 257u + 0x8000u) >> 16;  // out of 255
      if (alpha == 0) continue;
      // Straight colour, as xRGB, tinted.
      uint32_t src = (s & 0xFFu) << 16 | (s & 0xFF00u) | ((s >> 16) & 0xFFu);
      if (tint != 0xFFFFFFu)
        src = (((src >> 16) & 0xFF) * mod.r / 255) << 16 | (((src >> 8) & 0xFF) * mod.g / 255) << 8 | (src & 0xFF) * mod.b / 255;
      const uint32_t k = alpha + (alpha >> 7), keep = 256 - k;  // out of 256
      const uint32_t d = row[x];
      row[x] = 0xFF000000u | ((((d & 0xFF00FFu) * keep + (src & 0xFF00FFu) * k) >> 8) & 0xFF00FFu) |
               ((((d & 0xFF00u) * keep + (src & 0xFF00u) * k) >> 8) & 0xFF00u);
    }
  }
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
}

}  // namespace eng
