#pragma once
// The list of every asset file, written at build time (cmake/StageAssets.cmake) beside the
// assets: the only way to know what a folder holds where folders cannot be listed, as in an
// APK's assets or a web build's packed files.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetIndex {
 public:
  /// The index's name at the asset root.
  static constexpr const char* kFileName = "index.txt";
  /// The first line of every index: what the file is, and the format's version.
  static constexpr std::string_view kHeader = "# Rolled Treats asset index 1";

  /// The index in `text`, read from `file` (named in its console errors): a file that does not
  /// start with kHeader is one error and lists nothing; a line that is not a path inside the asset
  /// root is an error naming its line, and is left out.
  static AssetIndex parse(std::string_view text, const std::string& file);

  /// The paths of the files directly in `folder` ("sprites/CardsMatchMiniGame/Cards") whose name
  /// ends in `extension` (".svg"), sorted.
  std::vector<std::string> files(std::string_view folder, std::string_view extension) const;
  /// Leaves out a path whose file turned out to be missing, so that it is reported once.
  void forget(std::string_view path);

 private:
  std::vector<std::string> paths_;  // sorted
};

}  // namespace eng
