#include "platform/res/Assets.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

namespace eng {
namespace {

std::string& rootRef() {
  static std::string r = "assets/";
  return r;
}

}  // namespace

void Assets::setRoot(std::string root) {
  if (!root.empty() && root.back() != '/') root += '/';
  rootRef() = std::move(root);
}

void Assets::findRoot() {
  std::vector<std::string> candidates;
  if (const char* env = SDL_getenv("RT_ASSETS"); env && *env) candidates.emplace_back(env);
  if (char* base = SDL_GetBasePath()) {
    candidates.push_back(std::string(base) + "assets");
    SDL_free(base);
  }
#ifdef RT_SOURCE_ASSETS
  candidates.emplace_back(RT_SOURCE_ASSETS);
#endif
  for (const auto& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_directory(c + "/scenes", ec)) {
      setRoot(c);
      return;
    }
  }
  // On Android the APK's assets are the root: relative paths reach them.
  setRoot("");
}

const std::string& Assets::root() { return rootRef(); }

bool Assets::read(const std::string& relativePath, std::string& out) {
  // Resources never climb out of the root, and a NUL would cut the path short.
  if (relativePath.find("..") != std::string::npos || relativePath.find('\0') != std::string::npos) return false;
  SDL_RWops* rw = SDL_RWFromFile((rootRef() + relativePath).c_str(), "rb");
  if (!rw) return false;
  // No resource comes near this; a folder opened as a file tells a size of about 2^63.
  constexpr Sint64 kMostBytes = 64 << 20;
  const Sint64 size = SDL_RWsize(rw);
  if (size < 0 || size > kMostBytes) {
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
  SDL_RWops* rw = SDL_RWFromFile((rootRef() + relativePath).c_str(), "rb");
  if (!rw) return false;
  SDL_RWclose(rw);
  return true;
}

std::vector<std::string> Assets::list(const std::string& folder, const std::string& extension) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(rootRef() + folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (it->path().extension() == extension) out.push_back(it->path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace eng
