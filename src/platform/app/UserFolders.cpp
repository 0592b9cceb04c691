#include "platform/app/UserFolders.h"

#include <SDL.h>

#include <cstdlib>

namespace eng {

std::filesystem::path UserFolders::data() {
  // An empty XDG_DATA_HOME makes SDL put the folder at the filesystem root.
  if (const char* x = SDL_getenv("XDG_DATA_HOME"); x && !*x) unsetenv("XDG_DATA_HOME");
  char* p = SDL_GetPrefPath("RolledTreats", "rolled-treats");
  if (!p) return {};
  std::filesystem::path dir(p);
  SDL_free(p);
  return dir;
}

std::filesystem::path UserFolders::spriteCache(const std::filesystem::path& dataDir, bool chosen) {
  if (chosen) return dataDir / "cache" / "sprites";
#ifdef __ANDROID__
  // The app's cache folder, beside its files folder (SDL's internal storage): the system may empty
  // it when space runs low and never puts it in a backup.
  if (const char* files = SDL_AndroidGetInternalStoragePath())
    return std::filesystem::path(files).parent_path() / "cache" / "sprites";
#endif
  if (const char* x = SDL_getenv("XDG_CACHE_HOME"); x && *x) return std::filesystem::path(x) / "rolled-treats" / "sprites";
  if (const char* h = SDL_getenv("HOME"); h && *h) return std::filesystem::path(h) / ".cache" / "rolled-treats" / "sprites";
  return dataDir / "cache" / "sprites";
}

}  // namespace eng
