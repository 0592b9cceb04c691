#include "platform/render/SpriteDiskCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

void SpriteDiskCache::setFolder(fs::path dir, uintmax_t limitBytes) {
  std::lock_guard lock(mutex_);
  dir_ = std::move(dir);
  limit_ = limitBytes;
  counted_ = false;
}

fs::path SpriteDiskCache::file(uint64_t hash) const {
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.zst", static_cast<unsigned long long>(hash));
  return dir_ / name;
}

namespace {

// A file: the magic, the width and height, then the ARGB rows as zstd frames, one a band of rows
// (a large picture is made and packed in bands on several threads, and unpacked so). Flat vector
// art packs thirty to one, and unpacks faster than the disk reads it.
constexpr char kMagic[4] = {'R', 'T', 'S', '2'};
constexpr size_t kHeader = sizeof kMagic + 2 * sizeof(int32_t);

}  // namespace

std::string SpriteDiskCache::bandsOf(Packed& packed, int w, int h) {
  const std::string& bytes = packed.bytes;
  int32_t dims[2];
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return "not a picture file";
  std::memcpy(dims, bytes.data() + sizeof kMagic, sizeof dims);
  if (dims[0] != w || dims[1] != h)
    return "it holds " + std::to_string(dims[0]) + "x" + std::to_string(dims[1]) + ", not " + std::to_string(w) +
           "x" + std::to_string(h);
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  packed.bands.clear();
  int y = 0;
  for (size_t at = kHeader; y < h;) {
    if (at >= bytes.size()) return "cut short";
    const size_t size = ZSTD_findFrameCompressedSize(bytes.data() + at, bytes.size() - at);
    const unsigned long long rows = ZSTD_getFrameContentSize(bytes.data() + at, bytes.size() - at);
    if (ZSTD_isError(size) || rows == ZSTD_CONTENTSIZE_ERROR || rows == ZSTD_CONTENTSIZE_UNKNOWN)
      return "cut short";
    // Whole rows, none past the picture's last.
    if (rows == 0 || rows % rowBytes != 0 || rows / rowBytes > static_cast<unsigned long long>(h - y))
      return "its bands are not the picture's rows";
    packed.bands.push_back({at, size, y, y + static_cast<int>(rows / rowBytes)});
    y = packed.bands.back().y1;
    at += size;
  }
  return {};
}

bool SpriteDiskCache::unpackBand(const Packed& packed, size_t i, SDL_Surface* picture) {
  const Packed::Band& b = packed.bands[i];
  const size_t rowBytes = static_cast<size_t>(picture->w) * 4;
  if (static_cast<size_t>(picture->pitch) != rowBytes) return false;
  const size_t size = rowBytes * static_cast<size_t>(b.y1 - b.y0);
  char* rows = static_cast<char*>(picture->pixels) + static_cast<size_t>(b.y0) * rowBytes;
  const size_t got = ZSTD_decompress(rows, size, packed.bytes.data() + b.at, b.size);
  return !ZSTD_isError(got) && got == size;
}

std::string SpriteDiskCache::unpack(const std::string& bytes, int w, int h, SDL_Surface*& out) {
  Packed packed;
  packed.bytes = bytes;
  if (std::string why = bandsOf(packed, w, h); !why.empty()) return why;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return SDL_GetError();
  for (size_t i = 0; i < packed.bands.size(); ++i)
    if (!unpackBand(packed, i, s)) {
      SDL_FreeSurface(s);
      return "its pixels are damaged";
    }
  out = s;
  return {};
}

namespace {

std::string errorText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Why the file cannot be a w x h picture's, or empty with its bytes read whole; `missing` when there
// is none. Opened without blocking and looked at before any read: only a regular file of a size
// such a picture can take is read (a FIFO, a device or a folder in its place never is), and a
// failed read is an answer like any other.
std::string readWhole(const fs::path& path, int w, int h, std::string& bytes, bool& missing) {
  missing = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return "cannot be opened: " + errorText(errno);
  }
  std::string why;
  struct stat st {};
  // Each band's frame has a header and a checksum of its own.
  constexpr size_t kBandsSlack = 1024;
  const size_t most = kHeader + kBandsSlack + ZSTD_compressBound(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (::fstat(fd, &st) != 0) {
    why = errorText(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<uintmax_t>(st.st_size) < kHeader) {
    why = "not a picture file";
  } else if (static_cast<uintmax_t>(st.st_size) > most) {
    why = std::to_string(st.st_size) + " bytes, more than a " + std::to_string(w) + "x" + std::to_string(h) +
          " picture takes";
  } else {
    bytes.resize(static_cast<size_t>(st.st_size));
    for (size_t got = 0; got < bytes.size() && why.empty();) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) why = "cannot be read: " + errorText(errno);
      else if (n == 0) why = "cut short";
      else got += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return why;
}

}  // namespace

std::shared_ptr<const SpriteDiskCache::Packed> SpriteDiskCache::read(uint64_t hash, int w, int h) const {
  if (dir_.empty()) return nullptr;
  const fs::path path = file(hash);
  // Read whole at once: a file trimmed away meanwhile is simply not there, never half read.
  auto packed = std::make_shared<Packed>();
  bool missing = false;
  std::string damage = readWhole(path, w, h, packed->bytes, missing);
  if (missing) return nullptr;
  if (damage.empty()) damage = bandsOf(*packed, w, h);
  if (!damage.empty()) {
    drop(hash, damage);
    return nullptr;
  }
  // Its time is when it was last wanted: the least recently used go first.
  std::error_code ec;
  fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
  return packed;
}

void SpriteDiskCache::drop(uint64_t hash, const std::string& why) const {
  const fs::path path = file(hash);
  logWarning("Sprite cache file " + path.string() + " is damaged (" + why + "); rasterising the picture again");
  // A folder in its place goes whole; a link goes, never what it points at.
  std::error_code ec;
  fs::remove_all(path, ec);
}

std::string SpriteDiskCache::pack(const SDL_Surface* picture, int y0, int y1) {
  if (!picture || picture->format->format != SDL_PIXELFORMAT_ARGB8888 || y0 < 0 || y1 <= y0 || y1 > picture->h) return {};
  const size_t rowBytes = static_cast<size_t>(picture->w) * 4, size = rowBytes * static_cast<size_t>(y1 - y0);
  std::string rows;
  const char* pixels = static_cast<const char*>(picture->pixels) + static_cast<ptrdiff_t>(y0) * picture->pitch;
  if (static_cast<size_t>(picture->pitch) != rowBytes) {
    rows.resize(size);
    for (int y = 0; y < y1 - y0; ++y) std::memcpy(rows.data() + y * rowBytes, pixels + y * picture->pitch, rowBytes);
    pixels = rows.data();
  }
  std::string packed(ZSTD_compressBound(size), '\0');
  // With a checksum: a damaged file never shows as a wrong picture.
  ZSTD_CCtx* z = ZSTD_createCCtx();
  if (!z) return {};
  ZSTD_CCtx_setParameter(z, ZSTD_c_compressionLevel, 1);
  ZSTD_CCtx_setParameter(z, ZSTD_c_checksumFlag, 1);
  const size_t n = ZSTD_compress2(z, packed.data(), packed.size(), pixels, size);
  ZSTD_freeCCtx(z);
  if (ZSTD_isError(n)) return {};
  packed.resize(n);
  return packed;
}

void SpriteDiskCache::store(uint64_t hash, SDL_Surface* picture) {
  if (dir_.empty() || !picture) return;
  store(hash, picture->w, picture->h, {pack(picture, 0, picture->h)});
}

void SpriteDiskCache::store(uint64_t hash, int w, int h, const std::vector<std::string>& bands) {
  if (dir_.empty() || bands.empty() || std::any_of(bands.begin(), bands.end(), [](const std::string& b) { return b.empty(); }))
    return;
  std::string packed(kHeader, '\0');
  const int32_t dims[2] = {w, h};
  std::memcpy(packed.data(), kMagic, sizeof kMagic);
  std::memcpy(packed.data() + sizeof kMagic, dims, sizeof dims);
  for (const std::string& b : bands) packed += b;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const fs::path path = file(hash);
  // Written under a temporary name and renamed: a reader never sees half a file.
  const fs::path tmp = path.string() + ".tmp" + std::to_string(reinterpret_cast<uintptr_t>(&bands));
  {
    std::ofstream out(tmp, std::ios::binary);
    out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
    out.close();
    if (out) fs::rename(tmp, path, ec);
    if (!out || ec) {
      fs::remove(tmp, ec);
      return;
    }
  }
  std::lock_guard lock(mutex_);
  if (!counted_) {
    trim();
    return;
  }
  bytes_ += packed.size();
  if (bytes_ > limit_) trim();
}

void SpriteDiskCache::trim() {
  struct Kept {
    fs::path path;
    fs::file_time_type time;
    uintmax_t size;
  };
  std::vector<Kept> kept;
  std::error_code ec;
  bytes_ = 0;
  for (auto it = fs::directory_iterator(dir_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    const fs::path& p = it->path();
    // Pictures of an older format, and temporary files a stopped run left, are only in the way.
    if (p.extension() != ".zst") {
      if (p.extension() == ".raw" || fs::last_write_time(p, e) < fs::file_time_type::clock::now() - std::chrono::hours(1))
        fs::remove(p, e);
      continue;
    }
    kept.push_back({p, it->last_write_time(e), it->file_size(e)});
    bytes_ += kept.back().size;
  }
  counted_ = true;
  if (bytes_ <= limit_) return;
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.time < b.time; });
  // Down to three quarters, so the next few pictures do not each trim again.
  for (const Kept& k : kept) {
    if (bytes_ <= limit_ / 4 * 3) break;
    if (fs::remove(k.path, ec)) bytes_ -= k.size;
  }
}

}  // namespace eng
