#include "platform/store/PhotoStore.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/render/PngCodec.h"
#include "platform/store/AtomicFile.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "dessert-";
constexpr const char* kSuffix = ".png";
// A photo is a few hundred kilobytes; a file far larger is no photo of ours and is not read.
constexpr std::uintmax_t kMaxPhotoBytes = 64u << 20;

std::string localStamp(std::time_t now) {
  std::tm t{};
  localtime_r(&now, &t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
  return buf;
}

// The whole file, or false with `problem` set.
bool readFile(const fs::path& file, std::string& bytes, std::string& problem) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (ec || st.type() == fs::file_type::not_found) {
    problem = "is missing";
    return false;
  }
  if (st.type() != fs::file_type::regular) {
    problem = "is not a regular file";
    return false;
  }
  if (fs::file_size(file, ec) > kMaxPhotoBytes) {
    problem = "is too large to be a photo";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  if (!in) {
    problem = "cannot be read";
    return false;
  }
  bytes = s.str();
  return true;
}

bool readPng(const fs::path& file, Image& out, std::string& problem) {
  std::string bytes;
  if (!readFile(file, bytes, problem)) return false;
  // Told apart from a damaged file: a picture that would take gigabytes is never unpacked.
  if (int w = 0, h = 0; pngSize(bytes, w, h) && (w > kMaxPngSide || h > kMaxPngSide)) {
    problem = "is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " + std::to_string(kMaxPngSide) +
              " a side";
    return false;
  }
  if (!decodePng(bytes, out)) {
    problem = "is not a readable PNG";
    return false;
  }
  return true;
}

void removeLeftovers(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isAtomicTempName(name) || !it->is_regular_file(ec)) continue;
    if (fs::remove(it->path(), ec)) logWarning("Photos: removed " + it->path().string() + ", left by a save that never ended");
  }
}

}  // namespace

PhotoStore::~PhotoStore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PhotoStore::open(fs::path folder) {
  folder_ = std::move(folder);
  if (folder_.empty()) return;
  removeLeftovers(folder_);
  removeLeftovers(folder_ / "thumbs");
}

bool PhotoStore::parseName(const std::string& name, std::string& stamp, long& counter) {
  // dessert-YYYYMMDD-HHMMSS-N.png
  const size_t pre = std::char_traits<char>::length(kPrefix), suf = std::char_traits<char>::length(kSuffix);
  const size_t stampLen = 15;
  if (name.size() < pre + stampLen + 2 + suf || name.compare(0, pre, kPrefix) != 0 ||
      name.compare(name.size() - suf, suf, kSuffix) != 0)
    return false;
  stamp = name.substr(pre, stampLen);
  for (size_t i = 0; i < stampLen; ++i)
    if (i == 8 ? stamp[i] != '-' : !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
  if (name[pre + stampLen] != '-') return false;
  const std::string n = name.substr(pre + stampLen + 1, name.size() - suf - pre - stampLen - 1);
  if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) return false;
  counter = std::stol(n);
  return true;
}

std::vector<std::string> PhotoStore::list() const {
  std::vector<std::string> names;
  if (folder_.empty()) return names;
  std::error_code ec;
  const fs::file_status st = fs::status(folder_, ec);
  if (st.type() == fs::file_type::not_found) return names;
  if (st.type() != fs::file_type::directory) {
    logError("Photos: " + folder_.string() + " is not a folder; the album shows no photos");
    return names;
  }
  struct Entry {
    std::string stamp;
    long counter;
    std::string name;
  };
  std::vector<Entry> found;
  fs::directory_iterator it(folder_, ec), end;
  if (ec) logError("Photos: cannot read the folder " + folder_.string() + " (" + ec.message() + ")");
  for (; !ec && it != end; it.increment(ec)) {
    Entry e;
    e.name = it->path().filename().string();
    std::error_code typeEc;
    if (parseName(e.name, e.stamp, e.counter) && !it->is_directory(typeEc)) found.push_back(std::move(e));
  }
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.counter > b.counter;
  });
  for (Entry& e : found) names.push_back(std::move(e.name));
  return names;
}

std::string PhotoStore::save(Image image) {
  if (folder_.empty()) {
    logError("Photos: no data folder; the photo is not kept");
    return "";
  }
  if (image.empty()) {
    logError("Photos: an empty picture is not saved");
    return "";
  }
  std::error_code ec;
  if (fs::exists(folder_, ec) && !fs::is_directory(folder_, ec)) {
    logError("Photos: could not save the photo: " + folder_.string() + " is not a folder");
    return "";
  }
  const std::string stamp = localStamp(clock_ ? clock_() : std::time(nullptr));
  std::lock_guard lock(mutex_);
  // The first counter free on the disk and among the saves under way; the write itself still
  // refuses a name that appeared meanwhile.
  std::string name;
  for (long n = 1;; ++n) {
    name = kPrefix + stamp + "-" + std::to_string(n) + kSuffix;
    if (!reserved_.count(name) && !fs::exists(fs::symlink_status(folder_ / name, ec))) break;
  }
  reserved_.insert(name);
  queue({name, std::move(image)});
  return name;
}

void PhotoStore::queue(Job job) {
  jobs_.push_back(std::move(job));
  ++busy_;
  if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  wake_.notify_one();
}

void PhotoStore::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    write(job);
    {
      std::lock_guard lock(mutex_);
      reserved_.erase(job.name);
      --busy_;
    }
    idle_.notify_all();
  }
  // SDL keeps an error buffer per thread (SDL_image calls in the codec).
  SDL_TLSCleanup();
}

void PhotoStore::write(const Job& job) {
  const fs::path file = folder_ / job.name;
  if (!job.thumbOnly) {
    const std::string png = encodePng(job.image);
    if (png.empty()) {
      logError("Photos: could not encode " + file.string());
      return;
    }
    AtomicWriteOptions noReplace;
    noReplace.replace = false;
    if (const WriteFailure f = writeAtomically(file, png, noReplace)) {
      logError("Photos: could not save " + file.string() + " (" + (f.path == file ? "" : f.path.string() + ": ") +
               f.ec.message() + ")");
      return;
    }
  }
  // The thumbnail only speeds the album up: one that fails is made again when it is wanted.
  if (const WriteFailure f = writeAtomically(thumbPath(job.name), encodePng(job.image.downscaled(kThumbSide))))
    logWarning("Photos: could not save the thumbnail " + thumbPath(job.name).string() + " (" + f.ec.message() + ")");
  if (!job.thumbOnly) logInfo("Photo saved: " + file.string());
}

fs::path PhotoStore::thumbPath(const std::string& name) const { return folder_ / "thumbs" / name; }

bool PhotoStore::thumbnail(const std::string& name, Image& out) {
  std::string problem;
  if (readPng(thumbPath(name), out, problem) && out.width <= kThumbSide && out.height <= kThumbSide) return true;
  return makeThumbnail(name, out);
}

bool PhotoStore::makeThumbnail(const std::string& name, Image& out) {
  Image photo;
  std::string problem;
  const fs::path file = folder_ / name;
  if (!readPng(file, photo, problem)) {
    logError("Photos: " + file.string() + " " + problem + "; the album shows a placeholder");
    out = {};
    return false;
  }
  out = photo.downscaled(kThumbSide);
  // Encoding and writing it would hold the frame up: the worker keeps it for next time.
  std::lock_guard lock(mutex_);
  queue({name, out, true});
  return true;
}

bool PhotoStore::remove(const std::string& name) {
  std::string stamp;
  long counter = 0;
  if (folder_.empty() || !parseName(name, stamp, counter)) {
    logError("Photos: \"" + name + "\" is not a photo's name; nothing deleted");
    return false;
  }
  std::error_code ec;
  const fs::path file = folder_ / name;
  if (!fs::remove(file, ec) || ec) {
    logError("Photos: could not delete " + file.string() + (ec ? " (" + ec.message() + ")" : " (not there)"));
    return false;
  }
  fs::remove(thumbPath(name), ec);
  persistDataFolder();
  logInfo("Photo deleted: " + file.string());
  return true;
}

int PhotoStore::pending() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

void PhotoStore::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return busy_ == 0; });
}

}  // namespace eng
