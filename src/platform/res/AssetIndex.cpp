#include "platform/res/AssetIndex.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace eng {
namespace {

// A path the asset layer may open: relative, in '/'-separated parts that neither climb out of the
// root nor stand for the folder itself, without control characters or Windows separators.
bool insideRoot(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  for (const char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') return false;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

}  // namespace

AssetIndex AssetIndex::parse(std::string_view text, const std::string& file) {
  AssetIndex index;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 1) {
      if (line == kHeader) continue;
      logError("Asset index " + file + " is not an asset index (its first line is not \"" + std::string(kHeader) +
               "\"): no folder lists any file");
      return {};
    }
    if (line.empty()) continue;
    if (!insideRoot(line)) {
      logError("Asset index " + file + " line " + std::to_string(number) + ": \"" + std::string(line) +
               "\" is not a path inside the asset root; left out");
      continue;
    }
    index.paths_.emplace_back(line);
  }
  if (number == 0)
    logError("Asset index " + file + " is empty, not an asset index: no folder lists any file");
  std::sort(index.paths_.begin(), index.paths_.end());
  index.paths_.erase(std::unique(index.paths_.begin(), index.paths_.end()), index.paths_.end());
  return index;
}

std::vector<std::string> AssetIndex::files(std::string_view folder, std::string_view extension) const {
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  const std::string prefix = folder.empty() ? std::string() : std::string(folder) + '/';
  std::vector<std::string> out;
  // The folder's files and subfolders sort together, right after its own name.
  for (auto it = std::lower_bound(paths_.begin(), paths_.end(), prefix); it != paths_.end(); ++it) {
    const std::string_view path = *it;
    if (path.substr(0, prefix.size()) != prefix) break;
    const std::string_view name = path.substr(prefix.size());
    if (name.find('/') == std::string_view::npos && name.size() > extension.size() &&
        name.substr(name.size() - extension.size()) == extension)
      out.emplace_back(path);
  }
  return out;
}

void AssetIndex::forget(std::string_view path) {
  const auto it = std::lower_bound(paths_.begin(), paths_.end(), path);
  if (it != paths_.end() && *it == path) paths_.erase(it);
}

}  // namespace eng
