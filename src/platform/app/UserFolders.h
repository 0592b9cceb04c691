#pragma once
// Where the game keeps what it writes when not told (--data-dir): the settings and photos in SDL's
// per-user folder, the sprite cache where the system expects caches.
#include <filesystem>

namespace eng {

class UserFolders {
 public:
  /// SDL's per-user folder of the game; empty when there is none.
  static std::filesystem::path data();
  /// The sprite cache's folder: inside `dataDir` when it was chosen (`chosen`), else the system's cache folder.
  static std::filesystem::path spriteCache(const std::filesystem::path& dataDir, bool chosen);
};

}  // namespace eng
