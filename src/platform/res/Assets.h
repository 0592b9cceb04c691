#pragma once
// Reading the game's resources by path relative to the asset root. Reads go
// through SDL's file streams, which also reach into an Android APK.
#include <string>
#include <vector>

namespace eng {

class Assets {
 public:
  /// Sets the asset root (a folder; a trailing '/' is added).
  static void setRoot(std::string root);
  /// Picks the first existing root: beside the executable, then the source tree.
  static void findRoot();
  static const std::string& root();
  /// Whole file as bytes; false when missing or unreadable.
  static bool read(const std::string& relativePath, std::string& out);
  static bool exists(const std::string& relativePath);
  /// Files of a folder with the given extension, names without extension, sorted.
  static std::vector<std::string> list(const std::string& folder, const std::string& extension);
};

}  // namespace eng
