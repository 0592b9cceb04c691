#pragma once
// Engine-internal side of the sprite cache: the rasters and the worker pool.
// Only render/ code includes this.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteDiskCache.h"
#include "platform/render/SpritePictures.h"

namespace eng {

struct SpriteCache::Impl final : SpritePictures {
  struct Raster : SpritePicture {
    bool queued = false;
    bool failed = false;             // made and found unusable: nothing to draw, nothing to wait for
    SDL_Surface* surface = nullptr;  // ready, not yet uploaded
    SDL_Texture* texture = nullptr;
    long used = 0;        // the frame it was last drawn or asked for
    long drawn = 0;       // the frame it was last drawn (0: never)
  };
  struct Entry {
    std::string svg;
    uint64_t hash = 0;
    std::deque<Raster> rasters;  // a deque: a picture picked stays put while more are asked for
    // A draw size seen frame after frame: once steady, a picture of exactly that size is made.
    float steadyW = 0.0f, steadyH = 0.0f;
    int steadyFrames = 0;
    long steadyAt = 0;
    long swellsAt = 0;  // the last frame it was drawn swelling: its steps come round again
  };
  /// A picture a scene showed, asked for again when that scene is prepared.
  struct Shown {
    const SpriteAsset* sprite;
    int w, h;
    bool operator==(const Shown&) const = default;
  };
  struct ShownHash {
    size_t operator()(const Shown& s) const { return std::hash<const void*>()(s.sprite) ^ (size_t(s.w) << 20) ^ size_t(s.h); }
  };
  /// A large picture made as bands of rows by several workers at once, into one surface.
  struct Bands {
    SDL_Surface* surface = nullptr;  // the whole picture, ARGB
    int left = 0;                    // bands not made yet (under the mutex)
    bool failed = false;             // a band could not be made (under the mutex)
    std::vector<std::string> packed;  // each band packed for the disk cache by its thread, when rasterised
    ~Bands() { SDL_FreeSurface(surface); }  // the picture unless handed on: bands still queued as the cache goes
  };
  struct Job {
    const SpriteAsset* sprite;
    std::string svg;
    uint64_t hash;
    int w, h;
    SDL_Surface* result = nullptr;
    bool fromDisk = false;
    bool opaque = false;
    int cover[4] = {0, 0, 0, 0};  // the picture's opaque inside: x0, y0, x1, y1
    std::shared_ptr<Bands> bands;  // a band of a large picture: rows y0 to y1 of it, band `band`
    int y0 = 0, y1 = 0;
    size_t band = 0;
    bool held = false;  // asked for while holding, and not waited for since
    std::shared_ptr<const SpriteDiskCache::Packed> file;  // the bands come from this cache file
  };

  Impl();
  ~Impl() override;
  void setRenderer(SDL_Renderer* r) override { renderer = r; }
  /// Asks the workers for a picture at the drawn size when none serves, or when the sprite stays
  /// at a size a little off its picture, or (swelling) at the size's step. Not ready when blurred by
  /// upscaling at all in the first frame of a scene, beyond twice later (as a pop grows a picture for a moment).
  SpritePicture* pick(const SpriteAsset* sprite, float pxW, float pxH, float basePx, bool swells,
                      bool& ready, bool& stepComing) override;
  /// Made from its surface on first use, if it was not as it came in.
  SDL_Texture* upload(SpritePicture& picture) override;
  /// The raster's texture, made from its surface (freed) if there is none yet.
  SDL_Texture* makeTexture(Raster& r);
  /// Waits until no worker is on or queued for any of these sprites (moved to the front), then pumps;
  /// a stop signal (SIGINT, SIGTERM) ends the wait at once, without them.
  void waitFor(const std::vector<const SpriteAsset*>& sprites) override;
  /// Makes the queued pictures of the sprites `mine` picks on this thread, beside the workers, and
  /// waits until none is queued or being made, or a stop signal came.
  void helpUntilMade(std::unique_lock<std::mutex>& lock, const std::function<bool(const SpriteAsset*)>& mine);
  /// Waits on `idle` until `ready` holds or a stop signal came.
  void waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready);
  /// How often a picture wait looks for a stop signal.
  static constexpr int kStopLookMs = 50;
  /// A frame was shown: its pictures are the ones on screen; the pictures held back are queued
  /// with the next pump.
  void shown() override;
  /// Moves finished worker results in, makes a few of them textures, and queues the pictures held
  /// back once a frame has shown; main thread, once per frame. The first after a scene switch frees
  /// the pictures of the scene left behind before this frame makes its own into textures: the old
  /// scene is gone, and the screen keeps its last frame while the new one waits.
  void pump() override;
  /// Makes textures of the pictures come in, oldest first, while this pump's share lasts.
  void uploadArrived();
  /// The game's clock at this draw: a held frame's retries, with the clock still, are one moment,
  /// so a sprite frozen by a hold does not look steady.
  void moment(double unscaledTime) override {
    if (unscaledTime != tickAt) tickAt = unscaledTime, ++tick;
  }
  /// Drops every texture (the renderer is going away).
  void releaseTextures() override;
  /// Frees the pictures neither drawn nor asked for since the last scene switch, as the new
  /// scene's first frame is drawn: those of the scenes left behind.
  void releaseLeftBehind();
  /// Frees the pictures this scene drew and has not drawn for kGoneFrames: those another picture
  /// of their sprite replaced (a background made at the screen's size after a first one), and
  /// those of half the screen or more (the splash gone from over the menu). They are no longer
  /// noted for the scene's next visit.
  void releaseGone();
  /// How long a picture this scene drew may go undrawn before releaseGone frees it: half a second.
  static constexpr long kGoneFrames = 30;
  /// Frees the pictures neither drawn nor asked for since pump `since`, but those being made.
  void releaseUnusedSince(long since);
  /// Frees the pictures the last frame shown did not draw (low memory).
  void releaseUnshown() override { releaseUnusedSince(shownAt); }
  /// The render device lost every texture: each picture that had one is destroyed and made again
  /// (read back from the disk cache, or rasterised).
  void remakeTextures() override;
  long changeCount() const override { return changes; }
  void queue(const SpriteAsset* sprite, int w, int h);
  /// Hands the raster to the workers to be made.
  void ask(const SpriteAsset* sprite, const Entry& e, Raster& r);
  void rasterSize(const SpriteAsset* sprite, float pxW, int& w, int& h) const;
  /// The picture size of the step nearest a swelling draw of `pxW` x `pxH`; false when drawn
  /// stretched, which no step serves.
  bool stepSize(const SpriteAsset* sprite, float pxW, float pxH, int& w, int& h) const;
  /// Whether a raster `have` pixels wide serves a draw `want` pixels wide.
  static bool serves(int have, float want);
  /// Makes the job's picture, from disk or by rasterising; a large one is cut into bands, the
  /// first made here, the others queued first for the other workers (null result, `job.bands` set).
  SDL_Surface* rasterise(Job& job, bool& fromDisk);
  /// Cuts the job's picture, `whole`, into `n` bands (those of `file` when read back), the first
  /// left to the job, the others queued first for the other workers.
  void split(Job& job, SDL_Surface* whole, size_t n, std::shared_ptr<const SpriteDiskCache::Packed> file);
  /// Rasterises a band's rows into its picture, or unpacks them from its file; whether it could.
  bool rasteriseBand(const Job& job) const;
  /// Takes a worker's finished job: its picture is looked at and handed to the game's thread.
  void finish(Job job);
  /// A worker's loop.
  void work();
  /// Whether a worker may take a job: one is queued, or one is held back and nothing else is being made (under the mutex).
  bool jobWaiting() const { return !jobs.empty() || (!later.empty() && busy == 0); }
  /// Makes a job taken from the queue (counted busy, its sprite working) and hands it on.
  void make(Job job);

  SDL_Renderer* renderer = nullptr;
  SpriteDiskCache disk;
  std::unordered_map<const SpriteAsset*, Entry> entries;
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::condition_variable stopping;  // wakes the workers' --slow-raster pauses when the cache goes
  std::deque<Job> jobs;
  // Asked for while holding (until a frame is shown): made one at a time, once no other picture is
  // (under the mutex, as `holding`).
  std::deque<Job> later;
  bool holding = false;
  std::vector<Job> done;
  std::vector<const SpriteAsset*> working;  // sprites a worker is on now
  std::deque<std::pair<const SpriteAsset*, uint64_t>> arrived;  // pictures come in, by serial, not yet textures
  int busy = 0;
  int rasterised = 0;
  int lateUploads = 0;       // textures made by the frame that first drew them
  uint64_t serials = 0;      // pictures made so far, which number them
  long frame = 1;            // pumps so far: one a drawn frame
  long switchedAt = 0;       // the frame of the last scene switch (0: none pending)
  long tick = 0;             // moments of the game's clock drawn so far
  double tickAt = -1.0;
  long leftBehindBefore = 0;  // the switch of the last release: a picture unused since is left behind
  long shownAt = 0;          // the pump of the last frame shown: its pictures are the ones on screen
  bool settling = false;     // a scene came in and has not been shown yet
  int waits = 0;             // times the game's thread waited for a picture
  std::unordered_set<Shown, ShownHash>* shownHere = nullptr;  // the record of the scene in now
  std::unordered_map<std::string, std::unordered_set<Shown, ShownHash>> shownBy;  // by scene
  std::chrono::milliseconds slowness{0};  // set before the first picture is asked for
  long changes = 0;          // counts pictures made ready or freed: a drawn frame may differ
  bool stop = false;
  std::vector<std::thread> workers;
};

}  // namespace eng
