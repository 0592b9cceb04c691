#include "platform/render/TurnedBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "platform/core/Math.h"

namespace eng {

namespace {

constexpr uint32_t kLanes = 0x00FF00FFu;  // blue and red, or (shifted) green and alpha: 8-bit lanes

uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {  // w out of 256
  const uint32_t rb = (((a & kLanes) * (256 - w) + (b & kLanes) * w) >> 8) & kLanes;
  const uint32_t ga = ((((a >> 8) & kLanes) * (256 - w) + ((b >> 8) & kLanes) * w) >> 8) & kLanes;
  return rb | ga << 8;
}

// Off the picture, the nearest edge texel made clear, so a filtered edge fades without darkening.
uint32_t texel(const ArgbPixels& p, int x, int y) {
  const bool off = x < 0 || y < 0 || x >= p.w || y >= p.h;
  const uint32_t v = p.px[static_cast<size_t>(std::clamp(y, 0, p.h - 1)) * p.w + std::clamp(x, 0, p.w - 1)];
  return off ? v & 0x00FFFFFFu : v;
}

// The screen's pixels from a row of the place's corner on, stepped in 16.16 fixed point: a row's
// first sample and its step, each exact, so the same pixel samples the same point whichever part
// of the box is drawn.
struct Sampler {
  const ArgbPixels& p;
  int64_t du = 0, dv = 0;
  float cs = 1, sn = 0, sx = 1, sy = 1;
  bool flipX = false, flipY = false;
  const TurnedPlace& at;

  Sampler(const ArgbPixels& pic, const TurnedPlace& place) : p(pic), at(place) {
    const float a = place.degrees * kPi / 180.0f;
    cs = std::cos(a), sn = std::sin(a);
    sx = pic.w / place.w, sy = pic.h / place.h;
    flipX = place.flip & SDL_FLIP_HORIZONTAL, flipY = place.flip & SDL_FLIP_VERTICAL;
    du = fixed((flipX ? -cs : cs) * sx), dv = fixed((flipY ? sn : -sn) * sy);
  }
  static int64_t fixed(float v) { return std::llround(static_cast<double>(v) * 65536.0); }
  /// The sample point of pixel (0, y) from the corner, less half a texel for the filter.
  std::pair<int64_t, int64_t> rowStart(int y) const {
    const float dx = 0.5f - at.pivot.x, dy = y + 0.5f - at.pivot.y;
    const float rx = at.pivot.x + dx * cs + dy * sn, ry = at.pivot.y - dx * sn + dy * cs;
    return {fixed((flipX ? at.w - rx : rx) * sx - 0.5f), fixed((flipY ? at.h - ry : ry) * sy - 0.5f)};
  }
  /// The filtered sample at (u, v); clear off the picture.
  uint32_t at16(int64_t u, int64_t v) const {
    const int iu = static_cast<int>(u >> 16), iv = static_cast<int>(v >> 16);  // the floor
    if (iu < -1 || iv < -1 || iu >= p.w || iv >= p.h) return 0;
    const uint32_t wu = static_cast<uint32_t>(u >> 8) & 0xFF, wv = static_cast<uint32_t>(v >> 8) & 0xFF;
    if (iu >= 0 && iv >= 0 && iu + 1 < p.w && iv + 1 < p.h) {
      const uint32_t* top = p.px + static_cast<size_t>(iv) * p.w + iu;
      return lerp(lerp(top[0], top[1], wu), lerp(top[p.w], top[p.w + 1], wu), wv);
    }
    return lerp(lerp(texel(p, iu, iv), texel(p, iu + 1, iv), wu), lerp(texel(p, iu, iv + 1), texel(p, iu + 1, iv + 1), wu),
                wv);
  }
  /// Of the pixels x0..x1 of a row starting at (u, v), those whose sample points lie within
  /// [lo, hi) (16.16, less the start) on both axes, a pixel to spare on either side where `spare`.
  std::pair<int, int> span(int64_t u, int64_t v, int x0, int x1, double loU, double hiU, double loV, double hiV,
                           int spare) const {
    int from = x0, to = x1;
    for (const auto& [start, step, lo0, hi0] : {std::tuple{u, du, loU, hiU}, std::tuple{v, dv, loV, hiV}}) {
      const double lo = lo0 - static_cast<double>(start), hi = hi0 - static_cast<double>(start);
      if (step == 0) {
        if (lo > 0 || hi <= 0) from = to;
        continue;
      }
      // k steps from x0 on; kept within the row before the cast, so a far picture cannot overflow it
      const double k0 = (step > 0 ? lo : hi) / step, k1 = (step > 0 ? hi : lo) / step;
      from = std::max(from, x0 + static_cast<int>(std::clamp(std::ceil(k0) - spare, 0.0, static_cast<double>(x1 - x0))));
      to = std::min(to, x0 + static_cast<int>(std::clamp(std::floor(k1) + spare, 0.0, static_cast<double>(x1 - x0))));
    }
    return {from, std::max(from, to)};
  }
  /// Calls put(x, sample) for the pixels of row y, x0..x1, from the corner, that the picture touches.
  template <typename Put>
  void row(int y, int x0, int x1, Put&& put) const {
    const auto [u0, v0] = rowStart(y);
    const int64_t u1 = u0 + du * x0, v1 = v0 + dv * x0;
    // Where samples can touch the picture, and within that where all four texels are on it; each
    // pixel outside the second is still checked.
    const auto [from, to] = span(u1, v1, x0, x1, -65536.0, p.w * 65536.0, -65536.0, p.h * 65536.0, 1);
    auto [in0, in1] = span(u1, v1, x0, x1, 0.0, (p.w - 1) * 65536.0, 0.0, (p.h - 1) * 65536.0, -1);
    in0 = std::clamp(in0, from, to), in1 = std::clamp(in1, in0, to);
    int64_t u = u0 + du * from, v = v0 + dv * from;
    for (int x = from; x < in0; ++x, u += du, v += dv)
      if (const uint32_t s = at16(u, v); s >> 24) put(x, s);
    for (int x = in0; x < in1; ++x, u += du, v += dv) {
      const int iu = static_cast<int>(u >> 16), iv = static_cast<int>(v >> 16);
      const uint32_t wu = static_cast<uint32_t>(u >> 8) & 0xFF, wv = static_cast<uint32_t>(v >> 8) & 0xFF;
      const uint32_t* top = p.px + static_cast<size_t>(iv) * p.w + iu;
      if (const uint32_t s = lerp(lerp(top[0], top[1], wu), lerp(top[p.w], top[p.w + 1], wu), wv); s >> 24) put(x, s);
    }
    for (int x = in1; x < to; ++x, u += du, v += dv)
      if (const uint32_t s = at16(u, v); s >> 24) put(x, s);
  }
};

// SDL's blend of a straight-alpha ARGB texel onto xRGB, with no tint and full opacity.
uint32_t blendPlain(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24;
  if (a == 255) return s;
  const uint32_t na = 255 - a;
  const uint32_t rb = (((s & kLanes) * a) >> 8 & kLanes) + (((d & kLanes) * na) >> 8 & kLanes);
  const uint32_t g = ((((s >> 8) & 0xFF) * a) >> 8) + ((((d >> 8) & 0xFF) * na) >> 8);
  const uint32_t al = (((s >> 24) * 255) >> 8) + (((d >> 24) * na) >> 8);
  return al << 24 | g << 8 | rb;
}

// SDL's blend of a tinted or faded straight-alpha ARGB texel onto xRGB.
uint32_t blendModulated(uint32_t d, uint32_t s, SDL_Color mod, bool tint, bool fade) {
  uint32_t r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF, a = s >> 24;
  if (tint) r = r * mod.r / 255, g = g * mod.g / 255, b = b * mod.b / 255;
  if (fade) a = a * mod.a / 255;
  if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
  const uint32_t keep = 255 - a;
  r += keep * ((d >> 16) & 0xFF) / 255, g += keep * ((d >> 8) & 0xFF) / 255, b += keep * (d & 0xFF) / 255;
  return r << 16 | g << 8 | b;
}

}  // namespace

TurnedPlace placeOf(const SDL_FRect& dst, SDL_FPoint pivot, float degrees, int flip) {
  return {static_cast<int>(std::floor(dst.x)), static_cast<int>(std::floor(dst.y)), dst.w, dst.h, pivot, degrees, flip};
}

SDL_Rect turnedBounds(const TurnedPlace& at) {
  const float a = at.degrees * kPi / 180.0f, cs = std::cos(a), sn = std::sin(a);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& [cx, cy] : {std::pair{0.0f, 0.0f}, {at.w, 0.0f}, {0.0f, at.h}, {at.w, at.h}}) {
    const float dx = cx - at.pivot.x, dy = cy - at.pivot.y;
    const float x = at.pivot.x + dx * cs - dy * sn, y = at.pivot.y + dx * sn + dy * cs;
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  // Two pixels to spare for the filter's edge.
  const int left = static_cast<int>(std::floor(x0)) - 2, top = static_cast<int>(std::floor(y0)) - 2;
  return {left, top, static_cast<int>(std::ceil(x1)) + 2 - left, static_cast<int>(std::ceil(y1)) + 2 - top};
}

void blendTurned(SDL_Surface* screen, const SDL_Rect& clip, const ArgbPixels& pic, const TurnedPlace& at, SDL_Color mod) {
  if (!pic.px || pic.w <= 0 || pic.h <= 0 || !(at.w >= 1.0f && at.h >= 1.0f) || mod.a == 0) return;
  const SDL_Rect b = turnedBounds(at);
  const int x0 = std::max({0, clip.x, at.x + b.x}), y0 = std::max({0, clip.y, at.y + b.y});
  const int x1 = std::min({screen->w, clip.x + clip.w, at.x + b.x + b.w});
  const int y1 = std::min({screen->h, clip.y + clip.h, at.y + b.y + b.h});
  if (x1 <= x0 || y1 <= y0) return;
  const Sampler s(pic, at);
  const bool tint = mod.r != 255 || mod.g != 255 || mod.b != 255, fade = mod.a != 255;
  if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<char*>(screen->pixels) + static_cast<ptrdiff_t>(y) * screen->pitch);
    if (tint || fade)
      s.row(y - at.y, x0 - at.x, x1 - at.x, [&](int x, uint32_t t) {
        uint32_t& d = row[x + at.x];
        d = blendModulated(d, t, mod, tint, fade);
      });
    else
      s.row(y - at.y, x0 - at.x, x1 - at.x, [&](int x, uint32_t t) {
        uint32_t& d = row[x + at.x];
        d = blendPlain(d, t);
      });
  }
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
}

void sampleTurned(uint32_t* out, const SDL_Rect& bounds, const ArgbPixels& pic, const TurnedPlace& at) {
  std::fill_n(out, static_cast<size_t>(bounds.w) * bounds.h, 0u);
  if (!pic.px || pic.w <= 0 || pic.h <= 0 || !(at.w >= 1.0f && at.h >= 1.0f)) return;
  const Sampler s(pic, at);
  for (int y = 0; y < bounds.h; ++y) {
    uint32_t* row = out + static_cast<size_t>(y) * bounds.w;
    s.row(bounds.y + y, bounds.x, bounds.x + bounds.w, [&](int x, uint32_t t) { row[x - bounds.x] = t; });
  }
}

}  // namespace eng
