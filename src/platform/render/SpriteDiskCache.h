#pragma once
// The folder where rasterised pictures outlive the run: one packed file a picture,
// named by a hash of what it shows and its size, the least recently used
// dropped once the folder grows past its bound. Safe from any thread.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class SpriteDiskCache {
 public:
  /// Empty: no disk cache.
  void setFolder(std::filesystem::path dir, uintmax_t limitBytes);
  bool enabled() const { return !dir_.empty(); }
  /// A file read whole: its bytes and where each band of rows is packed in them.
  struct Packed {
    struct Band {
      size_t at = 0, size = 0;
      int y0 = 0, y1 = 0;
    };
    std::string bytes;
    std::vector<Band> bands;
  };
  /// The file kept under `hash` if it holds a w x h picture (null: none; a damaged one is a warning
  /// and goes), its bands to be unpacked by `unpackBand`, each on a thread of its own.
  std::shared_ptr<const Packed> read(uint64_t hash, int w, int h) const;
  /// Unpacks band `i` into its rows of `picture` (the file's size, ARGB8888); false when damaged.
  static bool unpackBand(const Packed& packed, size_t i, SDL_Surface* picture);
  /// A band's pixels found damaged: a console warning, and the file goes.
  void drop(uint64_t hash, const std::string& why) const;
  /// Rows y0 to y1 of the picture packed, for `store` (empty: they could not be).
  static std::string pack(const SDL_Surface* picture, int y0, int y1);
  /// Keeps a w x h picture under `hash` from its bands of rows, top to bottom, each packed by
  /// `pack` (on the thread that made it), whole or not at all.
  void store(uint64_t hash, int w, int h, const std::vector<std::string>& bands);
  /// Keeps the picture under `hash` as one band, whole or not at all.
  void store(uint64_t hash, SDL_Surface* picture);
  /// Why a cache file's bytes are not a w x h picture, or "" when they are one (then in `out`, the caller's).
  static std::string unpack(const std::string& bytes, int w, int h, SDL_Surface*& out);

 private:
  std::filesystem::path file(uint64_t hash) const;
  /// Why the bytes are not a w x h picture's, or "" with its bands found.
  static std::string bandsOf(Packed& packed, int w, int h);
  /// Drops the least recently used files until the folder is well under its bound.
  void trim();

  std::filesystem::path dir_;
  uintmax_t limit_ = 0;
  std::mutex mutex_;      // the running total and trimming
  uintmax_t bytes_ = 0;   // the folder's size as last counted, plus what was stored since
  bool counted_ = false;  // the folder is counted on the first store, off the main thread
};

}  // namespace eng
