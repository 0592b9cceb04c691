#pragma once
// Sprites by resource path: their natural size at once, their pictures
// rasterised from SVG once per size on worker threads and kept, in memory and
// in a cache folder on disk, so no frame waits on rasterising.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/SpriteAsset.h"
#include "platform/render/SpritePictures.h"

namespace eng {

class SpriteCache {
 public:
  SpriteCache();
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  /// The sprite at "Folder/Name" (file assets/sprites/Folder/Name.svg). A
  /// missing or unreadable file gives null and one console error. Owned by the cache.
  const SpriteAsset* get(const std::string& path);
  /// Same, without the console error (optional sprites).
  const SpriteAsset* find(const std::string& path);
  /// Names of the sprites in a folder ("CardsMatchMiniGame/Cards"), sorted.
  std::vector<std::string> folder(const std::string& path) const;

  /// Where rasterised pictures are kept between runs (empty: memory only),
  /// packed, taking at most about `limitBytes`.
  void setDiskCache(std::filesystem::path dir, uintmax_t limitBytes = kDiskLimit);
  /// Every scene at a phone's size and at the desktop's fits, with room.
  static constexpr uintmax_t kDiskLimit = 64ull << 20;
  /// Every picture takes this much longer to make (a test's slow device).
  void setSlowness(std::chrono::milliseconds extra);
  /// Off (the default) until a renderer exists: prefetches are then ignored.
  void setRasterising(bool on) { rasterising_ = on; }
  /// Queues rasterising the sprite as it will be drawn `pixelsPerUnit` pixels per world unit.
  void prefetch(const SpriteAsset* sprite, float pixelsPerUnit);
  /// Pictures asked for from now until a frame is shown are made only while no other is being
  /// made, or once waited for, and are queued with the frame after: those asked for before (the
  /// first frame's) have the cores to themselves.
  void holdUntilShown();
  /// Queues again every picture the scene showed on its earlier visits, at the sizes it drew them.
  void prefetchShown(const std::string& scene);
  /// Blocks until every queued picture is ready, or a stop signal (SIGINT, SIGTERM) came.
  void waitIdle();
  /// Waits until a worker finishes a picture, at most `ms` (a held frame, headless).
  void waitAny(int ms);
  /// Times the game's thread has waited for pictures since start: a figure for tests.
  int waitCount() const;
  /// Pictures rasterised (not read from disk) since start: a figure for benchmarks.
  int rasterisedCount() const;
  /// Pictures made into textures by the frame that first drew them rather than as they came in,
  /// since start: a figure for tests.
  int lateUploadCount() const;
  /// Pictures held in memory (ready or being made).
  int heldCount() const;
  /// Bytes of pixels those pictures take.
  long long heldBytes() const;
  /// Of them, those of at least `pixels` pixels (a screenful's share: a splash, a background).
  int heldCountOfAtLeast(long long pixels) const;
  /// Pictures asked for and not made yet (queued or on a worker).
  int queuedCount() const;
  /// A new scene is in: the pictures the old one alone used go as the new one's first frame is drawn, and
  /// the pictures it shows are noted for its next visit.
  void sceneSwitched(const std::string& scene);

  struct Impl;
  /// The renderer's side of the cache.
  SpritePictures& pictures();

 private:
  std::map<std::string, std::unique_ptr<SpriteAsset>, std::less<>> assets_;
  bool rasterising_ = false;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
