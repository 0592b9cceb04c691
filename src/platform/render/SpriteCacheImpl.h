#pragma once
// Engine-internal side of the sprite cache: the rasters and the worker pool.
// Only render/ code includes this.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/render/SpriteCache.h"

namespace eng {

struct SpriteCache::Impl {
  struct Raster {
    int w = 0, h = 0;
    bool queued = false;
    SDL_Surface* surface = nullptr;  // ready, not yet uploaded
    SDL_Texture* texture = nullptr;
    bool opaque = false;  // every pixel fully opaque: drawn without blending
    long used = 0;        // the frame it was last drawn or asked for
  };
  struct Entry {
    std::string svg;
    uint64_t hash = 0;
    std::vector<Raster> rasters;
  };
  struct Job {
    const SpriteAsset* sprite;
    std::string svg;
    uint64_t hash;
    int w, h;
    SDL_Surface* result = nullptr;
    bool fromDisk = false;
    bool opaque = false;
  };

  Impl();
  ~Impl();
  /// The texture to draw the sprite `pxW` pixels wide, where `basePx` is its
  /// width at scale 1 (best available; rasterises now only if it has none).
  SDL_Texture* texture(const SpriteAsset* sprite, float pxW, float basePx, bool* opaque = nullptr);
  /// Moves finished worker results into textures; main thread, once per frame.
  void pump();
  /// Drops every texture (the renderer is going away).
  void releaseTextures();
  /// Frees the pictures neither drawn nor asked for since the last scene switch,
  /// once the new scene has drawn: those of the scenes left behind.
  void releaseLeftBehind();
  void queue(const SpriteAsset* sprite, int w, int h);
  void rasterSize(const SpriteAsset* sprite, float pxW, int& w, int& h) const;
  /// Whether a raster `have` pixels wide serves a draw `want` pixels wide.
  static bool serves(int have, float want);
  SDL_Surface* rasterise(const Job& job, bool& fromDisk);

  SDL_Renderer* renderer = nullptr;
  std::filesystem::path diskDir;
  std::unordered_map<const SpriteAsset*, Entry> entries;
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Job> jobs;
  std::vector<Job> done;
  std::vector<const SpriteAsset*> working;  // sprites a worker is on now
  int busy = 0;
  int rasterised = 0;
  long frame = 1;            // pumps so far: one a drawn frame
  long switchedAt = 0;       // the frame of the last scene switch (0: none pending)
  bool stop = false;
  std::vector<std::thread> workers;
};

}  // namespace eng
