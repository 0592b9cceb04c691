#pragma once
// Reading the game's resources by path relative to the asset root. Reads go
// through SDL's file streams, which also reach into an Android APK; folders are
// never listed (an APK's cannot be), their contents come from the asset index
// made at build time (AssetIndex).
#include <string>
#include <vector>

namespace eng {

class Assets {
 public:
  /// Sets the asset root (a folder; a trailing '/' is added); its index is read when first needed.
  static void setRoot(std::string root);
  /// Sets the game's root: $RT_ASSETS when set, else "assets" beside the executable, or the APK's
  /// own assets on Android; reads its index at once, so that a missing or damaged one is reported
  /// at start.
  static void findRoot();
  static const std::string& root();
  /// Whole file as bytes; false when missing or unreadable.
  static bool read(const std::string& relativePath, std::string& out);
  static bool exists(const std::string& relativePath);
  /// Files of a folder with the given extension, names without extension, sorted: as the asset
  /// index lists them, less those missing (a console error naming the index and the file).
  static std::vector<std::string> list(const std::string& folder, const std::string& extension);
};

}  // namespace eng
