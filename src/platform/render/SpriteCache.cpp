#include "platform/render/SpriteCache.h"

#include <SDL_image.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/app/StopSignals.h"
#include "platform/core/Fnv1a.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteCacheImpl.h"
#include "platform/render/SvgRoot.h"
#include "platform/res/Assets.h"

namespace eng {
namespace {

constexpr int kMaxRaster = 4096;
// Frames a sprite stays at one size before a picture of exactly that size is made: a tween
// changes the size every frame and asks for none.
constexpr int kSteadyFrames = 8;
// Pixels a frame may make into textures ahead of their first draw: about one phone's screenful.
constexpr long long kUploadPixels = 4'000'000;
// Pictures one sprite may have at once: a swell's steps take a dozen or so at a phone's size,
// two dozen for three stars of one sprite at two sizes.
constexpr size_t kMostPictures = 40;
// Larger swelling pictures (celebration rays across the screen) would take tens of megabytes in
// steps: they are drawn scaled.
constexpr int kMostStepPixels = 1000 * 1000;
// Pixels of each band a large picture is cut into: fewer, and a worker's start costs more than it saves.
constexpr int kBandPixels = 300 * 1000;
constexpr int kMostBands = 8;

// The rasteriser softens a picture's outermost pixels even where the picture
// is solid: those are ignored, so full-bleed backgrounds count as opaque.
bool isOpaque(const SDL_Surface* s) {
  if (s->w < 3 || s->h < 3) return false;
  for (int y = 1; y < s->h - 1; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
    for (int x = 1; x < s->w - 1; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

// The same pixels as a surface without an alpha channel. XRGB is laid out as ARGB: the pixels
// change hands rather than being copied (a splash's are 25 MB, on the way to the first frame).
SDL_Surface* withoutAlpha(SDL_Surface* s) {
  SDL_Surface* rgb = nullptr;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888 && !(s->flags & SDL_PREALLOC))
    rgb = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, SDL_PIXELFORMAT_RGB888);
  if (rgb) {
    // Freed with the new surface, as SDL frees the pixels it allocated.
    rgb->flags = (rgb->flags & ~SDL_PREALLOC) | (s->flags & SDL_SIMD_ALIGNED);
    s->flags |= SDL_PREALLOC;
  } else if (!(rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0))) {
    return s;
  }
  SDL_FreeSurface(s);
  return rgb;
}

// A large rectangle about the middle every pixel of which is opaque (a panel's inside), found
// from the opaque run across the middle row and column, cut in until it holds: x0, y0, x1, y1.
void coverOf(const SDL_Surface* s, int cover[4]) {
  constexpr int kLeast = 64;  // smaller pictures hide too little to be worth looking at
  if (s->w < kLeast || s->h < kLeast) return;
  auto alpha = [s](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch)[x] >> 24;
  };
  const int cx = s->w / 2, cy = s->h / 2;
  int x0 = cx, x1 = cx, y0 = cy, y1 = cy;
  while (x0 > 0 && alpha(x0 - 1, cy) == 0xFF) --x0;
  while (x1 < s->w && alpha(x1, cy) == 0xFF) ++x1;
  while (y0 > 0 && alpha(cx, y0 - 1) == 0xFF) --y0;
  while (y1 < s->h && alpha(cx, y1) == 0xFF) ++y1;
  const int w = x1 - x0, h = y1 - y0;
  for (int cut = 0; cut <= 3 && w >= kLeast && h >= kLeast; ++cut) {
    // Rounded corners: each try cuts a further tenth of the run off every side.
    const int ix = w * cut / 10, iy = h * cut / 10;
    const int a0 = x0 + ix, a1 = x1 - ix, b0 = y0 + iy, b1 = y1 - iy;
    bool solid = true;
    for (int y = b0; y < b1 && solid; ++y)
      for (int x = a0; x < a1 && solid; ++x) solid = alpha(x, y) == 0xFF;
    if (solid) {
      cover[0] = a0, cover[1] = b0, cover[2] = a1, cover[3] = b1;
      return;
    }
  }
}

// The rasteriser rounds its scale up and may add a nearly empty column or row
// (60x60 asked, 61x61 given): cut back to the size asked for, so the picture
// is drawn as a plain copy and the disk cache finds it under that size.
SDL_Surface* cropped(SDL_Surface* s, int w, int h) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return s;
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(s, nullptr, out, nullptr);
  SDL_FreeSurface(s);
  return out;
}

// The cores this process may run on: a phone (or a test run under taskset) may allow fewer than it has.
unsigned usableCores() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return std::thread::hardware_concurrency();
}

}  // namespace

SpriteCache::Impl::Impl() {
  // One core is left to the game's own thread; beyond eight, threads only contend for memory. A
  // page's workers are made before the game starts (web/Web.cmake): four of them rasterise.
#ifdef __EMSCRIPTEN__
  constexpr unsigned kMostWorkers = 4;
#else
  constexpr unsigned kMostWorkers = 8;
#endif
  const unsigned cores = usableCores();
  // At least four: reading pictures back spends much of its time in the kernel (fresh pages), and
  // on two cores one or two workers leave a core idle whenever the game's thread waits for them.
  const unsigned n = std::clamp(cores > 1 ? cores - 1 : 1u, 4u, kMostWorkers);
  for (unsigned i = 0; i < n; ++i) workers.emplace_back([this] { work(); });
}

void SpriteCache::Impl::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stop || jobWaiting(); });
      if (stop) break;
      // Held back, they go one at a time: the game's thread keeps a core for the first frame.
      std::deque<Job>& from = jobs.empty() ? later : jobs;
      job = std::move(from.front());
      from.pop_front();
      working.push_back(job.sprite);
      ++busy;
    }
    make(std::move(job));
  }
  // A failed rasterisation leaves SDL's error text in this thread's storage, which SDL frees only for its own threads.
  SDL_TLSCleanup();
}

void SpriteCache::Impl::make(Job job) {
  if (slowness.count() > 0 && !job.bands) {
    std::unique_lock lock(mutex);
    stopping.wait_for(lock, slowness, [this] { return stop; });
  }
  // Nothing may escape a worker (it would end the game): a picture that could not be made is simply not there.
  bool made = true;
  try {
    if (job.bands)
      made = rasteriseBand(job);
    else if (!(job.result = rasterise(job, job.fromDisk)) && job.bands)
      made = rasteriseBand(job);
  } catch (const std::exception& e) {
    logError("Sprite \"" + job.sprite->path + "\" could not be made: " + e.what());
    made = false;
  }
  if (job.bands) {
    // The last band done finishes the picture.
    std::shared_ptr<Bands> bands;
    {
      std::lock_guard lock(mutex);
      job.bands->failed = job.bands->failed || !made;
      if (--job.bands->left == 0) bands = job.bands;
    }
    if (bands && bands->failed && job.file) {
      // Damaged on disk: made afresh, the file gone.
      disk.drop(job.hash, "its pixels are damaged");
      std::lock_guard lock(mutex);
      Job& fresh = jobs.emplace_front();
      fresh.sprite = job.sprite, fresh.svg = job.svg, fresh.hash = job.hash, fresh.w = job.w, fresh.h = job.h;
      bands.reset();
    }
    if (bands) {
      job.fromDisk = job.file != nullptr;
      if (!bands->failed) job.result = std::exchange(bands->surface, nullptr);
      if (job.result && !job.fromDisk) disk.store(job.hash, job.w, job.h, bands->packed);
      job.bands.reset();
    } else {
      std::lock_guard lock(mutex);
      working.erase(std::find(working.begin(), working.end(), job.sprite));
      --busy;
      // A picture made afresh is queued, or those held back may go now.
      wake.notify_all();
      idle.notify_all();
      return;
    }
  }
  finish(std::move(job));
  idle.notify_all();
}

void SpriteCache::Impl::finish(Job job) {
  // Found here, off the frame that uploads it.
  job.opaque = job.result && isOpaque(job.result);
  if (job.result && !job.opaque && job.result->format->format == SDL_PIXELFORMAT_ARGB8888) coverOf(job.result, job.cover);
  // Without an alpha channel a fading opaque picture blends by one surface-wide alpha, the
  // software renderer's fast path; made so here, off the frame that uploads it.
  if (job.opaque) job.result = withoutAlpha(job.result);
  std::lock_guard lock(mutex);
  working.erase(std::find(working.begin(), working.end(), job.sprite));
  done.push_back(std::move(job));
  --busy;
  if (busy == 0 && !later.empty()) wake.notify_all();
}

void SpriteCache::Impl::shown() {
  settling = false;
  shownAt = frame;
  if (frame % 10 == 0) releaseGone();
  // Those held back go with the next frame: woken now, the workers would take the cores from the
  // rest of this one.
  std::lock_guard lock(mutex);
  holding = false;
}

SpriteCache::Impl::~Impl() {
  {
    std::lock_guard lock(mutex);
    stop = true;
  }
  wake.notify_all();
  stopping.notify_all();
  for (auto& t : workers) t.join();
  for (auto& j : done) SDL_FreeSurface(j.result);
  releaseTextures();
  for (auto& [s, e] : entries)
    for (auto& r : e.rasters) SDL_FreeSurface(r.surface);
}

void SpriteCache::Impl::releaseTextures() {
  for (auto& [s, e] : entries)
    for (auto& r : e.rasters)
      if (r.texture) {
        SDL_DestroyTexture(r.texture);
        r.texture = nullptr;
        r.queued = r.surface != nullptr;
      }
}

void SpriteCache::Impl::releaseLeftBehind() {
  releaseUnusedSince(switchedAt);
  leftBehindBefore = switchedAt;
  switchedAt = 0;
}

void SpriteCache::Impl::releaseGone() {
  int screenW = 0, screenH = 0;
  if (renderer) SDL_GetRendererOutputSize(renderer, &screenW, &screenH);
  const long before = frame - kGoneFrames;
  for (auto& entry : entries) {
    // Named, not bound: a lambda may take a structured binding only from clang 16 (the web's is 14).
    const SpriteAsset* sprite = entry.first;
    Entry& e = entry.second;
    // A swell's steps stay while it swells: each is drawn again within a breath.
    if (e.swellsAt >= before) continue;
    const bool replaced = std::any_of(e.rasters.begin(), e.rasters.end(), [&](const Raster& r) { return r.drawn >= before; });
    std::erase_if(e.rasters, [&](Raster& r) {
      // Drawn here, then not drawn nor asked for again; a picture asked for ahead (a popup's) stays.
      if (r.queued || r.drawn <= leftBehindBefore || r.used >= before) return false;
      if (!replaced && 2LL * r.w * r.h < 1LL * screenW * screenH) return false;
      if (shownHere) shownHere->erase({sprite, r.w, r.h});
      if (r.texture) SDL_DestroyTexture(r.texture);
      SDL_FreeSurface(r.surface);
      ++changes;
      return true;
    });
  }
}

void SpriteCache::Impl::releaseUnusedSince(long since) {
  for (auto& [sprite, e] : entries)
    std::erase_if(e.rasters, [&](Raster& r) {
      if (r.queued || r.used >= since) return false;
      if (r.texture) SDL_DestroyTexture(r.texture);
      SDL_FreeSurface(r.surface);
      ++changes;
      return true;
    });
}

void SpriteCache::Impl::remakeTextures() {
  for (auto& [sprite, e] : entries)
    for (auto& r : e.rasters)
      if (r.texture) {
        // The surface went with the upload: the disk cache (or the SVG) is the only copy left.
        SDL_DestroyTexture(r.texture);
        r.texture = nullptr;
        ask(sprite, e, r);
        ++changes;
      }
}

void SpriteCache::Impl::rasterSize(const SpriteAsset* sprite, float pxW, int& w, int& h) const {
  const float natW = sprite->size.x * 100.0f, natH = sprite->size.y * 100.0f;
  const float f = std::max(pxW / natW, 1.0f / 64.0f);
  const float fit = std::min(1.0f, kMaxRaster / std::max(natW * f, natH * f));
  // Rounded as the renderer rounds its rectangles, so most draws are 1:1 copies.
  w = std::max(1, static_cast<int>(std::lround(natW * f * fit)));
  h = std::max(1, static_cast<int>(std::lround(natH * f * fit)));
}

bool SpriteCache::Impl::stepSize(const SpriteAsset* sprite, float pxW, float pxH, int& w, int& h) const {
  const float aspect = sprite->size.y / sprite->size.x;
  if (std::abs(pxH - pxW * aspect) > 2.0f) return false;
  const float longer = std::max(pxW, pxH);
  const float unit = SpritePictures::swellStepPx(longer);
  const float step = std::max(1.0f, std::round(longer / unit)) * unit;
  rasterSize(sprite, pxW >= pxH ? step : step / aspect, w, h);
  return true;
}

bool SpriteCache::Impl::serves(int have, float want) {
  // A little upscaling (a button's pop) or downscaling is invisible; beyond
  // that a sharper picture is made in the background.
  return have >= want / 1.25f && have <= want * 2.0f + 1.0f;
}

SDL_Surface* SpriteCache::Impl::rasterise(Job& job, bool& fromDisk) {
  fromDisk = false;
  if (auto file = disk.read(job.hash, job.w, job.h))
    if (SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, job.w, job.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      // Packed in bands, it is unpacked in bands, on as many threads.
      if (const size_t n = file->bands.size(); n > 1) {
        split(job, whole, n, std::move(file));
        return nullptr;
      }
      if (SpriteDiskCache::unpackBand(*file, 0, whole)) {
        fromDisk = true;
        return whole;
      }
      SDL_FreeSurface(whole);
      disk.drop(job.hash, "its pixels are damaged");
    }
  int naturalW, naturalH;  // the sprite's own shape at this width
  rasterSize(job.sprite, static_cast<float>(job.w), naturalW, naturalH);
  // A picture of a screen or more (the splash, a background) is cut into bands, taken by the workers
  // (the game's thread, waiting for it, makes bands too): on one thread it would be most of a cold
  // start. As many as its size calls for, whatever the cores: on two, a band of the busiest part
  // alone would keep one core on it long after the other is done, and a picture comes out the same
  // on every phone.
  const int bands = std::min(kMostBands, job.w * job.h / kBandPixels);
  if (bands > 1 && std::abs(naturalH - job.h) <= 1 && !SvgRoot(job.svg).band(job.w, job.h, 0, 1).empty())
    if (SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, job.w, job.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      split(job, whole, static_cast<size_t>(bands), nullptr);
      return nullptr;
    }
  // Another shape than the sprite's own is drawn stretched to it.
  const std::string stretched = std::abs(naturalH - job.h) > 1 ? SvgRoot(job.svg).stretched(job.w, job.h) : std::string();
  const std::string& svg = stretched.empty() ? job.svg : stretched;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, job.w, job.h) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (s && (s->w != job.w || s->h != job.h)) s = cropped(s, job.w, job.h);
  disk.store(job.hash, s);
  return s;
}

void SpriteCache::Impl::split(Job& job, SDL_Surface* whole, size_t n, std::shared_ptr<const SpriteDiskCache::Packed> file) {
  job.bands = std::make_shared<Bands>();
  job.bands->surface = whole;
  job.bands->left = static_cast<int>(n);
  job.bands->packed.resize(file ? 0 : n);
  job.file = std::move(file);
  auto rows = [&](size_t i, Job& band) {
    band.band = i;
    band.y0 = band.file ? band.file->bands[i].y0 : job.h * static_cast<int>(i) / static_cast<int>(n);
    band.y1 = band.file ? band.file->bands[i].y1 : job.h * static_cast<int>(i + 1) / static_cast<int>(n);
  };
  {
    std::lock_guard lock(mutex);
    // A picture held back stays so, its bands too: the first frame keeps its core.
    std::deque<Job>& queue = holding && job.held ? later : jobs;
    for (size_t i = n - 1; i > 0; --i) rows(i, queue.emplace_front(job));
  }
  wake.notify_all();
  idle.notify_all();  // a thread waiting for the picture helps
  rows(0, job);
}

bool SpriteCache::Impl::rasteriseBand(const Job& job) const {
  SDL_Surface* whole = job.bands->surface;
  if (job.file) return SpriteDiskCache::unpackBand(*job.file, job.band, whole);
  const std::string svg = SvgRoot(job.svg).band(job.w, job.h, job.y0, job.y1);
  SDL_RWops* rw = svg.empty() ? nullptr : SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, job.w, job.y1 - job.y0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!raw) return false;
  // Converted straight into its own rows of the shared picture (a blit would touch the surface's
  // shared bookkeeping), without a converted copy of its own on the way.
  char* rows = static_cast<char*>(whole->pixels) + static_cast<ptrdiff_t>(job.y0) * whole->pitch;
  const bool converted = SDL_ConvertPixels(std::min(raw->w, whole->w), std::min(raw->h, job.y1 - job.y0), raw->format->format,
                                           raw->pixels, raw->pitch, SDL_PIXELFORMAT_ARGB8888, rows, whole->pitch) == 0;
  SDL_FreeSurface(raw);
  if (!converted) return false;
  // Packed here, beside the other bands: on one thread after them it would hold the picture back.
  if (disk.enabled()) job.bands->packed[job.band] = SpriteDiskCache::pack(whole, job.y0, job.y1);
  return true;
}

void SpriteCache::Impl::queue(const SpriteAsset* sprite, int w, int h) {
  auto it = entries.find(sprite);
  if (it == entries.end()) return;
  Entry& e = it->second;
  for (auto& r : e.rasters)
    if (r.w == w && r.h == h) {
      r.used = frame;
      return;
    }
  Raster& r = e.rasters.emplace_back();
  r.w = w, r.h = h, r.queued = true, r.used = frame, r.serial = ++serials;
  ask(sprite, e, r);
}

void SpriteCache::Impl::ask(const SpriteAsset* sprite, const Entry& e, Raster& r) {
  r.queued = true;
  r.failed = false;
  const uint64_t hash = fnv1a(fnv1a(e.hash, r.h), r.w);
  {
    std::lock_guard lock(mutex);
    Job& job = (holding ? later : jobs).emplace_back();
    job.held = holding;
    job.sprite = sprite, job.svg = e.svg, job.hash = hash, job.w = r.w, job.h = r.h;
  }
  wake.notify_one();
}

void SpriteCache::Impl::pump() {
  ++frame;
  if (switchedAt && frame > switchedAt) releaseLeftBehind();
  std::vector<Job> finished;
  bool released = false;
  {
    std::lock_guard lock(mutex);
    finished.swap(done);
    if (!holding && !later.empty()) {
      std::move(later.begin(), later.end(), std::back_inserter(jobs));
      later.clear();
      released = true;
    }
  }
  if (released) wake.notify_all();
  for (auto& j : finished) {
    ++changes;
    if (!j.fromDisk && j.result) ++rasterised;
    auto it = entries.find(j.sprite);
    if (it == entries.end()) {
      SDL_FreeSurface(j.result);
      continue;
    }
    auto& rasters = it->second.rasters;
    for (auto r = rasters.begin(); r != rasters.end(); ++r)
      if (r->w == j.w && r->h == j.h && r->used < leftBehindBefore) {
        // Asked for by a scene already left and not since (a busy machine's late picture): it goes
        // now, as it would have gone with the others had it been ready.
        rasters.erase(r);
        break;
      } else if (r->w == j.w && r->h == j.h) {
        r->queued = false;
        r->failed = j.result == nullptr;
        r->opaque = j.opaque;
        r->coverX0 = j.cover[0], r->coverY0 = j.cover[1], r->coverX1 = j.cover[2], r->coverY1 = j.cover[3];
        r->surface = j.result;
        j.result = nullptr;
        if (r->surface) arrived.emplace_back(j.sprite, r->serial);
        break;
      }
    SDL_FreeSurface(j.result);
  }
  uploadArrived();
}

void SpriteCache::Impl::uploadArrived() {
  // The next scene's pictures come in while the loading screen shows: made textures there, a
  // screenful of pixels a frame, the first frame of that scene no longer copies each of them.
  if (!renderer) return arrived.clear();  // made on first use, as ever
  long long pixels = 0;
  while (!arrived.empty() && pixels < kUploadPixels) {
    const auto [sprite, serial] = arrived.front();
    arrived.pop_front();
    auto it = entries.find(sprite);
    if (it == entries.end()) continue;
    for (Raster& r : it->second.rasters)
      if (r.serial == serial && r.surface && !r.texture) {
        pixels += static_cast<long long>(r.w) * r.h;
        makeTexture(r);
        break;
      }
  }
}

SDL_Texture* SpriteCache::Impl::upload(SpritePicture& picture) {
  auto& r = static_cast<Raster&>(picture);
  if (r.surface && renderer) ++lateUploads;
  return makeTexture(r);
}

SDL_Texture* SpriteCache::Impl::makeTexture(Raster& r) {
  if (r.surface && renderer) {
    // Without an alpha channel a fading opaque picture blends by one texture-wide alpha, the
    // software renderer's fast path. Its rows are the same 32-bit words with the alpha byte left
    // unread, so they are copied as they are: no converted copy of a screen-sized picture is made.
    if (r.opaque && r.surface->format->format == SDL_PIXELFORMAT_ARGB8888)
      if ((r.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, r.surface->w,
                                       r.surface->h)) &&
          SDL_UpdateTexture(r.texture, nullptr, r.surface->pixels, r.surface->pitch) != 0) {
        SDL_DestroyTexture(r.texture);
        r.texture = nullptr;
      }
    if (!r.texture) r.texture = SDL_CreateTextureFromSurface(renderer, r.surface);
    if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(r.surface);
    r.surface = nullptr;
  }
  return r.texture;
}

SpritePicture* SpriteCache::Impl::pick(const SpriteAsset* sprite, float pxW, float pxH, float basePx, bool swells,
                                       bool& ready, bool& stepComing) {
  ready = true;
  stepComing = false;
  auto it = entries.find(sprite);
  if (it == entries.end() || pxW <= 0.0f) return nullptr;
  Entry& e = it->second;
  auto has = [](const Raster& r) { return r.texture || r.surface; };
  // Both sides count: a picture made stretched (a frame drawn taller than wide) serves only its own shape.
  auto off = [pxW, pxH](const Raster& r) { return std::abs(r.w - pxW) + std::abs(r.h - pxH); };
  auto closer = [&off](const Raster& r, const Raster* than) { return !than || off(r) < off(*than); };
  Raster* best = nullptr;
  bool coming = false, failed = false;  // a serving picture is being made; one could not be made
  for (auto& r : e.rasters) {
    if (!serves(r.w, pxW) || !serves(r.h, pxH)) continue;
    if (has(r) && closer(r, best)) best = &r;
    // Still being made, it is asked for by this frame: a scene switch meanwhile must not take it for the last scene's.
    if (r.queued) r.used = frame;
    coming = coming || r.queued;
    failed = failed || r.failed;
  }
  // A swell passes through every size of its swing, again and again: pictures at fixed steps
  // (each made once a picture serves) make every one of its frames a plain copy. A tween through
  // a swelling object (a pop) may ask for a few more, never for more than kMostPictures in all.
  int stepW = 0, stepH = 0;
  if (swells) e.swellsAt = frame;
  if (swells && best && stepSize(sprite, pxW, pxH, stepW, stepH) && stepW * stepH <= kMostStepPixels) {
    const auto step = std::find_if(e.rasters.begin(), e.rasters.end(),
                                   [&](const Raster& r) { return r.w == stepW && r.h == stepH; });
    if (step != e.rasters.end() && has(*step)) {
      best = &*step;
    } else if (step == e.rasters.end() && e.rasters.size() < kMostPictures) {
      queue(sprite, stepW, stepH);
      stepComing = true;
    } else {
      stepComing = step != e.rasters.end() && step->queued;
    }
  } else if (!swells) {
    // Drawn at one size frame after frame but more than two pixels off the picture: one of exactly
    // that size makes the draw a plain copy instead of a scaled blend every frame. Only a size that
    // does not change at all counts: a slow pulse or sway asks for nothing.
    if (pxW != e.steadyW || pxH != e.steadyH || e.steadyAt < tick - 1) e.steadyW = pxW, e.steadyH = pxH, e.steadyFrames = 0;
    if (e.steadyAt != tick) e.steadyAt = tick, ++e.steadyFrames;
    if (best && e.steadyFrames == kSteadyFrames && (std::abs(best->w - pxW) > 2.0f || std::abs(best->h - pxH) > 2.0f)) {
      int w, h;
      rasterSize(sprite, pxW, w, h);
      // Scaled unevenly (a bar frame 1 x 1.15), it gets a picture of its own shape, made stretched.
      const int tallH = static_cast<int>(std::lround(pxH));
      if (std::abs(h - pxH) > 2.0f && tallH > 0 && tallH <= kMaxRaster && w == static_cast<int>(std::lround(pxW)) &&
          !SvgRoot(e.svg).stretched(w, tallH).empty())
        h = tallH;
      if (std::abs(w - pxW) <= 2.0f && std::abs(h - pxH) <= 2.0f) queue(sprite, w, h);
    }
  }
  if (!best && !coming && !failed) {
    // Never below the scale-1 size: a sprite growing from nothing reuses it.
    int w, h;
    rasterSize(sprite, std::max(pxW, basePx), w, h);
    queue(sprite, w, h);
  }
  if (!best)
    for (auto& r : e.rasters)
      if (has(r) && closer(r, best)) best = &r;
  if (best) {
    best->used = best->drawn = frame;
    if (shownHere) shownHere->insert({sprite, best->w, best->h});
  }
  // Missing, or grown past what its picture serves, it would show blurred or as blocks; one that
  // could not be made is waited for no longer (the console said why).
  int sharpW, sharpH;  // no picture is made larger than this
  rasterSize(sprite, pxW, sharpW, sharpH);
  ready = failed || (best && best->w * (settling ? 1.25f : 2.0f) >= std::min(pxW, static_cast<float>(sharpW)));
  return best;
}

void SpriteCache::Impl::waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
  // A signal handler cannot wake a condition variable: the wait looks for a stop now and then.
  while (!ready() && !StopSignals::caught()) idle.wait_for(lock, std::chrono::milliseconds(kStopLookMs));
}

void SpriteCache::Impl::helpUntilMade(std::unique_lock<std::mutex>& lock, const std::function<bool(const SpriteAsset*)>& mine) {
  // Those held back come forward: they are waited for now.
  const auto held = std::stable_partition(later.begin(), later.end(), [&](const Job& j) { return !mine(j.sprite); });
  std::for_each(held, later.end(), [](Job& j) { j.held = false; });
  std::move(held, later.end(), std::back_inserter(jobs));
  later.erase(held, later.end());
  auto queued = [&] { return std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return mine(j.sprite); }); };
  auto made = [&] { return !queued() && std::none_of(working.begin(), working.end(), mine); };
  std::stable_partition(jobs.begin(), jobs.end(), [&](const Job& j) { return mine(j.sprite); });
  while (!StopSignals::caught()) {
    // Waiting, this thread makes them too: on a phone's few cores it is one worker more.
    if (!jobs.empty() && mine(jobs.front().sprite)) {
      Job job = std::move(jobs.front());
      jobs.pop_front();
      working.push_back(job.sprite);
      ++busy;
      lock.unlock();
      make(std::move(job));
      lock.lock();
      continue;
    }
    if (made()) break;
    waitUntil(lock, [&] { return (!jobs.empty() && mine(jobs.front().sprite)) || made(); });
  }
}

void SpriteCache::Impl::waitFor(const std::vector<const SpriteAsset*>& sprites) {
  ++waits;
  {
    std::unique_lock lock(mutex);
    helpUntilMade(lock, [&sprites](const SpriteAsset* s) { return std::find(sprites.begin(), sprites.end(), s) != sprites.end(); });
  }
  pump();
}

SpriteCache::SpriteCache() : impl_(std::make_unique<Impl>()) {}

SpriteCache::~SpriteCache() = default;

SpritePictures& SpriteCache::pictures() { return *impl_; }

const SpriteAsset* SpriteCache::find(const std::string& path) {
  if (auto it = assets_.find(path); it != assets_.end()) return it->second->valid ? it->second.get() : nullptr;
  auto asset = std::make_unique<SpriteAsset>();
  asset->path = path;
  std::string svg;
  if (Assets::read("sprites/" + path + ".svg", svg)) {
    float w = 0, h = 0;
    if (const SvgRoot root(svg); root.length("width", w) && root.length("height", h)) {
      // The declared canvas is the sprite's size in the world, and drawing it may take a scratch
      // surface as large as its rectangle on screen: no screen shows more than kMaxRaster pixels.
      if (const float longest = std::max(w, h); longest > kMaxRaster) {
        logWarning("Sprite \"" + path + "\" declares a " + std::to_string(std::lround(w)) + "x" +
                   std::to_string(std::lround(h)) + " canvas; using at most " + std::to_string(kMaxRaster) +
                   " pixels: " + Assets::root() + "sprites/" + path + ".svg");
        w *= kMaxRaster / longest;
        h *= kMaxRaster / longest;
      }
      asset->size = {w / 100.0f, h / 100.0f};
      asset->valid = true;
      impl_->entries[asset.get()] = {svg, fnv1a(fnv1a(kFnv1aBasis, path), svg), {}};
    }
  }
  const SpriteAsset* out = asset->valid ? asset.get() : nullptr;
  assets_[path] = std::move(asset);
  return out;
}

const SpriteAsset* SpriteCache::get(const std::string& path) {
  const bool known = assets_.count(path) > 0;
  const SpriteAsset* s = find(path);
  if (!s && !known) logError("Sprite \"" + path + "\" not found or unreadable: " + Assets::root() + "sprites/" + path + ".svg");
  return s;
}

std::vector<std::string> SpriteCache::folder(const std::string& path) const { return Assets::list("sprites/" + path, ".svg"); }

void SpriteCache::setSlowness(std::chrono::milliseconds extra) { impl_->slowness = extra; }

void SpriteCache::setDiskCache(std::filesystem::path dir, uintmax_t limitBytes) {
  impl_->disk.setFolder(std::move(dir), limitBytes);
}

void SpriteCache::prefetch(const SpriteAsset* sprite, float pixelsPerUnit) {
  if (!sprite || !rasterising_) return;
  int w, h;
  impl_->rasterSize(sprite, sprite->size.x * pixelsPerUnit, w, h);
  impl_->queue(sprite, w, h);
}

void SpriteCache::waitIdle() {
  ++impl_->waits;
  {
    std::unique_lock lock(impl_->mutex);
    impl_->helpUntilMade(lock, [](const SpriteAsset*) { return true; });
  }
  impl_->pump();
}

int SpriteCache::rasterisedCount() const { return impl_->rasterised; }

int SpriteCache::lateUploadCount() const { return impl_->lateUploads; }

int SpriteCache::heldCount() const {
  int n = 0;
  for (const auto& [sprite, e] : impl_->entries) n += static_cast<int>(e.rasters.size());
  return n;
}

long long SpriteCache::heldBytes() const {
  long long n = 0;
  for (const auto& [sprite, e] : impl_->entries)
    for (const auto& r : e.rasters) n += 4LL * r.w * r.h;
  return n;
}

int SpriteCache::heldCountOfAtLeast(long long pixels) const {
  int n = 0;
  for (const auto& [sprite, e] : impl_->entries)
    for (const auto& r : e.rasters) n += 1LL * r.w * r.h >= pixels;
  return n;
}

int SpriteCache::queuedCount() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->jobs.size() + impl_->later.size()) + impl_->busy;
}

void SpriteCache::sceneSwitched(const std::string& scene) {
  impl_->switchedAt = ++impl_->frame;
  impl_->settling = true;
  impl_->shownHere = &impl_->shownBy[scene];
}

void SpriteCache::holdUntilShown() {
  std::lock_guard lock(impl_->mutex);
  impl_->holding = true;
}

void SpriteCache::prefetchShown(const std::string& scene) {
  if (!rasterising_) return;
  if (auto it = impl_->shownBy.find(scene); it != impl_->shownBy.end())
    for (const Impl::Shown& s : it->second) impl_->queue(s.sprite, s.w, s.h);
}

void SpriteCache::waitAny(int ms) {
  Impl& m = *impl_;
  std::unique_lock lock(m.mutex);
  if (m.done.empty() && (m.busy > 0 || !m.jobs.empty() || !m.later.empty()))
    m.idle.wait_for(lock, std::chrono::milliseconds(ms), [&m] { return !m.done.empty(); });
}

int SpriteCache::waitCount() const { return impl_->waits; }

}  // namespace eng
