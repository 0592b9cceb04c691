#pragma once
// Data assets by name (animation clips, particle effects): each is read from
// FOLDER/NAME.json once, parsed by the library's loader and kept for the life
// of the process (they are small and shared by every scene).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace eng {

template <class T>
class AssetLibrary {
 public:
  /// Parses a file's text; `file` is the full path, for its console errors.
  using Loader = std::function<std::unique_ptr<T>(const std::string& text, const std::string& file)>;

  /// `folder` below the asset root ("anims"); `kind` names the asset in the
  /// console error for a missing file ("Animation clip").
  AssetLibrary(std::string folder, std::string kind, Loader loader)
      : folder_(std::move(folder)), kind_(std::move(kind)), loader_(std::move(loader)) {}

  /// The asset NAME; null, after one console error naming the file, when it is
  /// missing or unusable. Owned by the library.
  const T* get(const std::string& name) {
    const std::string relative = folder_ + "/" + name + ".json";
    // Keyed by the full path, so a changed asset root (tests) reads its own files.
    const std::string file = Assets::root() + relative;
    if (auto it = cache_.find(file); it != cache_.end()) return it->second.get();
    std::string text;
    std::unique_ptr<T> asset;
    if (Assets::read(relative, text)) asset = loader_(text, file);
    else logError(kind_ + " \"" + name + "\" not found: " + file);
    return (cache_[file] = std::move(asset)).get();
  }

 private:
  std::string folder_;
  std::string kind_;
  Loader loader_;
  std::map<std::string, std::unique_ptr<T>, std::less<>> cache_;
};

}  // namespace eng
