#pragma once
// The folder where rasterised pictures outlive the run: one packed file a picture,
// named by a hash of what it shows and its size, the least recently used
// dropped once the folder grows past its bound. Safe from any thread.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace eng {

class SpriteDiskCache {
 public:
  /// Empty: no disk cache.
  void setFolder(std::filesystem::path dir, uintmax_t limitBytes);
  bool enabled() const { return !dir_.empty(); }
  /// The picture kept under `hash`, ARGB8888, or null when there is none of
  /// that size; a damaged file is a console warning and counts as none.
  SDL_Surface* load(uint64_t hash, int w, int h) const;
  /// Keeps the picture under `hash`, whole or not at all.
  void store(uint64_t hash, SDL_Surface* picture);
  /// Why a cache file's bytes are not a w x h picture, or "" when they are one (then in `out`, the caller's).
  static std::string unpack(const std::string& bytes, int w, int h, SDL_Surface*& out);

 private:
  std::filesystem::path file(uint64_t hash) const;
  /// Drops the least recently used files until the folder is well under its bound.
  void trim();

  std::filesystem::path dir_;
  uintmax_t limit_ = 0;
  std::mutex mutex_;      // the running total and trimming
  uintmax_t bytes_ = 0;   // the folder's size as last counted, plus what was stored since
  bool counted_ = false;  // the folder is counted on the first store, off the main thread
};

}  // namespace eng
