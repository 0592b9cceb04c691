#include "platform/res/Assets.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "platform/res/AssetIndex.h"

namespace eng {
namespace {

// No asset comes near this; a folder in a file's place gives a size near 2^63, and the read fails.
constexpr Sint64 kLargestAsset = Sint64{256} << 20;

std::string& rootRef() {
  static std::string r = "assets/";
  return r;
}

// The root's index, read when first needed (a listing, or the start); any thread may list.
std::mutex& indexMutex() {
  static std::mutex m;
  return m;
}
std::optional<AssetIndex>& indexRef() {
  static std::optional<AssetIndex> index;
  return index;
}

bool opens(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return false;
  SDL_RWclose(rw);
  return true;
}

// Holding indexMutex.
AssetIndex& loadedIndex() {
  std::optional<AssetIndex>& index = indexRef();
  if (index) return *index;
  const std::string file = rootRef() + AssetIndex::kFileName;
  std::string text;
  if (Assets::read(AssetIndex::kFileName, text)) {
    index = AssetIndex::parse(text, file);
  } else {
    logError("Asset index " + file + " is missing or unreadable: no folder lists any file");
    index.emplace();
  }
  return *index;
}

std::string stem(const std::string& path, const std::string& extension) {
  const size_t slash = path.rfind('/');
  const size_t from = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(from, path.size() - from - extension.size());
}

}  // namespace

void Assets::setRoot(std::string root) {
  if (!root.empty() && root.back() != '/') root += '/';
  const std::lock_guard lock(indexMutex());
  rootRef() = std::move(root);
  indexRef().reset();
}

void Assets::findRoot() {
  // No folder is looked for: where the assets are is known, and an APK has no folders to look at.
  std::string root;
  if (const char* env = SDL_getenv("RT_ASSETS"); env && *env) {
    root = env;
  } else if (char* base = SDL_GetBasePath()) {
    root = std::string(base) + "assets";
    SDL_free(base);
  }  // else Android, which has no base path: the APK's assets are reached by relative paths
  setRoot(root);
  const std::lock_guard lock(indexMutex());
  loadedIndex();
}

const std::string& Assets::root() { return rootRef(); }

bool Assets::read(const std::string& relativePath, std::string& out) {
  // Resources never climb out of the root, and a NUL would cut the path short.
  if (relativePath.find("..") != std::string::npos || relativePath.find('\0') != std::string::npos) return false;
  SDL_RWops* rw = SDL_RWFromFile((rootRef() + relativePath).c_str(), "rb");
  if (!rw) return false;
  const Sint64 size = SDL_RWsize(rw);
  if (size < 0 || size > kLargestAsset) {
    SDL_RWclose(rw);
    return false;
  }
  out.resize(static_cast<size_t>(size));
  const size_t got = size > 0 ? SDL_RWread(rw, out.data(), 1, static_cast<size_t>(size)) : 0;
  SDL_RWclose(rw);
  out.resize(got);
  return got == static_cast<size_t>(size);
}

bool Assets::exists(const std::string& relativePath) {
  if (relativePath.find("..") != std::string::npos) return false;
  return opens(rootRef() + relativePath);
}

std::vector<std::string> Assets::list(const std::string& folder, const std::string& extension) {
  const std::lock_guard lock(indexMutex());
  AssetIndex& index = loadedIndex();
  std::vector<std::string> out;
  for (const std::string& path : index.files(folder, extension)) {
    if (exists(path)) {
      out.push_back(stem(path, extension));
      continue;
    }
    logError("Asset index " + rootRef() + AssetIndex::kFileName + " names " + path + ", but " + rootRef() + path +
             " is missing");
    index.forget(path);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace eng
