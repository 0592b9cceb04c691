#include "platform/render/SpriteCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/app/StopSignals.h"
#include "platform/core/Fnv1a.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteCacheImpl.h"
#include "platform/res/Assets.h"

namespace eng {
namespace {

// Where the root <svg> tag starts: the first one outside comments, as the rasteriser finds it.
size_t rootTag(const std::string& svg) {
  for (size_t from = 0;;) {
    const size_t tag = svg.find("<svg", from);
    const size_t comment = svg.find("<!--", from);
    if (tag == std::string::npos || comment == std::string::npos || tag < comment) return tag;
    const size_t end = svg.find("-->", comment + 4);
    if (end == std::string::npos) return std::string::npos;
    from = end + 3;
  }
}

// Reads a length attribute ("540", "540px") of the root <svg> tag. Only
// lengths the rasteriser reads the same way count: the library leaks a picture
// it finds no size for.
bool svgLength(const std::string& svg, const char* attr, float& out) {
  const size_t tagStart = rootTag(svg);
  if (tagStart == std::string::npos) return false;
  const size_t tagEnd = svg.find('>', tagStart);
  const std::string tag = svg.substr(tagStart, tagEnd - tagStart);
  const std::string key = std::string(" ") + attr + "=\"";
  size_t at = tag.find(key);
  if (at == std::string::npos) {
    const std::string alt = std::string("\n") + attr + "=\"";
    at = tag.find(alt);
    if (at == std::string::npos) return false;
  }
  const char* start = tag.c_str() + at + key.size();
  char* end = nullptr;
  out = std::strtof(start, &end);
  if (std::strncmp(end, "px", 2) == 0) end += 2;
  return end != start && *end == '"' && std::isfinite(out) && out > 0.0f;
}

constexpr int kMaxRaster = 4096;
// Frames a sprite stays at one size before a picture of exactly that size is made: a tween
// changes the size every frame and asks for none.
constexpr int kSteadyFrames = 8;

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

}  // namespace

SpriteCache::Impl::Impl() {
  // One core is left to the game's own thread; beyond eight, threads only contend for memory. A
  // page's workers are made before the game starts (web/Web.cmake): four of them rasterise.
#ifdef __EMSCRIPTEN__
  constexpr unsigned kMostWorkers = 4;
#else
  constexpr unsigned kMostWorkers = 8;
#endif
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned n = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostWorkers);
  for (unsigned i = 0; i < n; ++i)
    workers.emplace_back([this] {
      for (;;) {
        Job job;
        {
          std::unique_lock lock(mutex);
          wake.wait(lock, [this] { return stop || !jobs.empty(); });
          if (stop) break;
          job = std::move(jobs.front());
          jobs.pop_front();
          working.push_back(job.sprite);
          ++busy;
        }
        if (slowness.count() > 0) {
          std::unique_lock lock(mutex);
          stopping.wait_for(lock, slowness, [this] { return stop; });
        }
        // Nothing may escape a worker (it would end the game): a picture that could not be made is simply not there.
        try {
          job.result = rasterise(job, job.fromDisk);
        } catch (const std::exception& e) {
          logError("Sprite \"" + job.sprite->path + "\" could not be made: " + e.what());
          job.result = nullptr;
        }
        job.opaque = job.result && isOpaque(job.result);
        // Without an alpha channel a fading opaque picture blends by one surface-wide alpha, the
        // software renderer's fast path; converted here, off the frame that uploads it.
        if (job.opaque)
          if (SDL_Surface* rgb = SDL_ConvertSurfaceFormat(job.result, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(job.result);
            job.result = rgb;
          }
        {
          std::lock_guard lock(mutex);
          working.erase(std::find(working.begin(), working.end(), job.sprite));
          done.push_back(std::move(job));
          --busy;
        }
        idle.notify_all();
      }
      // A failed rasterisation leaves SDL's error text in this thread's storage, which SDL frees only for its own threads.
      SDL_TLSCleanup();
    });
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

bool SpriteCache::Impl::serves(int have, float want) {
  // A little upscaling (a button's pop) or downscaling is invisible; beyond
  // that a sharper picture is made in the background.
  return have >= want / 1.25f && have <= want * 2.0f + 1.0f;
}

SDL_Surface* SpriteCache::Impl::rasterise(const Job& job, bool& fromDisk) {
  fromDisk = false;
  if (SDL_Surface* kept = disk.load(job.hash, job.w, job.h)) {
    fromDisk = true;
    return kept;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(job.svg.data(), static_cast<int>(job.svg.size()));
  SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, job.w, job.h) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (s && (s->w != job.w || s->h != job.h)) s = cropped(s, job.w, job.h);
  disk.store(job.hash, s);
  return s;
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
    jobs.push_back({sprite, e.svg, hash, r.w, r.h});
  }
  wake.notify_one();
}

void SpriteCache::Impl::pump() {
  // Two frames on, every picture the new scene and the shell show has been drawn.
  if (switchedAt && frame >= switchedAt + 2) releaseLeftBehind();
  ++frame;
  std::vector<Job> finished;
  {
    std::lock_guard lock(mutex);
    finished.swap(done);
  }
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
        r->surface = j.result;
        j.result = nullptr;
        break;
      }
    SDL_FreeSurface(j.result);
  }
}

SDL_Texture* SpriteCache::Impl::upload(SpritePicture& picture) {
  auto& r = static_cast<Raster&>(picture);
  if (r.surface && renderer) {
    r.texture = SDL_CreateTextureFromSurface(renderer, r.surface);
    if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(r.surface);
    r.surface = nullptr;
  }
  return r.texture;
}

SpritePicture* SpriteCache::Impl::pick(const SpriteAsset* sprite, float pxW, float pxH, float basePx,
                                                   bool& ready) {
  ready = true;
  auto it = entries.find(sprite);
  if (it == entries.end() || pxW <= 0.0f) return nullptr;
  Entry& e = it->second;
  auto has = [](const Raster& r) { return r.texture || r.surface; };
  auto closer = [pxW](const Raster& r, const Raster* than) { return !than || std::abs(r.w - pxW) < std::abs(than->w - pxW); };
  Raster* best = nullptr;
  bool coming = false, failed = false;  // a serving picture is being made; one could not be made
  for (auto& r : e.rasters) {
    if (!serves(r.w, pxW)) continue;
    if (has(r) && closer(r, best)) best = &r;
    coming = coming || r.queued;
    failed = failed || r.failed;
  }
  // Drawn at one size frame after frame but more than two pixels off the picture: one of exactly
  // that size makes the draw a plain copy instead of a scaled blend every frame. Only a size that
  // does not change at all counts: a slow pulse or sway asks for nothing.
  if (pxW != e.steadyW || e.steadyAt < tick - 1) e.steadyW = pxW, e.steadyFrames = 0;
  if (e.steadyAt != tick) e.steadyAt = tick, ++e.steadyFrames;
  if (best && e.steadyFrames == kSteadyFrames && (std::abs(best->w - pxW) > 2.0f || std::abs(best->h - pxH) > 2.0f)) {
    int w, h;
    rasterSize(sprite, pxW, w, h);
    if (std::abs(w - pxW) <= 2.0f && std::abs(h - pxH) <= 2.0f) queue(sprite, w, h);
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
    best->used = frame;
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

void SpriteCache::Impl::waitFor(const std::vector<const SpriteAsset*>& sprites) {
  ++waits;
  {
    std::unique_lock lock(mutex);
    auto mine = [&sprites](const SpriteAsset* s) { return std::find(sprites.begin(), sprites.end(), s) != sprites.end(); };
    std::stable_partition(jobs.begin(), jobs.end(), [&](const Job& j) { return mine(j.sprite); });
    waitUntil(lock, [&] {
      return std::none_of(jobs.begin(), jobs.end(), [&](const Job& j) { return mine(j.sprite); }) &&
             std::none_of(working.begin(), working.end(), mine);
    });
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
    if (svgLength(svg, "width", w) && svgLength(svg, "height", h)) {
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
    impl_->waitUntil(lock, [this] { return impl_->jobs.empty() && impl_->busy == 0; });
  }
  impl_->pump();
}

int SpriteCache::rasterisedCount() const { return impl_->rasterised; }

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

int SpriteCache::queuedCount() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->jobs.size()) + impl_->busy;
}

void SpriteCache::sceneSwitched(const std::string& scene) {
  impl_->switchedAt = ++impl_->frame;
  impl_->settling = true;
  impl_->shownHere = &impl_->shownBy[scene];
}

void SpriteCache::prefetchShown(const std::string& scene) {
  if (!rasterising_) return;
  if (auto it = impl_->shownBy.find(scene); it != impl_->shownBy.end())
    for (const Impl::Shown& s : it->second) impl_->queue(s.sprite, s.w, s.h);
}

void SpriteCache::waitAny(int ms) {
  Impl& m = *impl_;
  std::unique_lock lock(m.mutex);
  if (m.done.empty() && (m.busy > 0 || !m.jobs.empty()))
    m.idle.wait_for(lock, std::chrono::milliseconds(ms), [&m] { return !m.done.empty(); });
}

int SpriteCache::waitCount() const { return impl_->waits; }

}  // namespace eng
