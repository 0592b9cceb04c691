#include "platform/motion/ClipLibrary.h"

#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace eng {

const AnimationClip* ClipLibrary::get(const std::string& name) {
  // Keyed by the full path, so a changed asset root (tests) reads its own files.
  static std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>> cache;
  const std::string file = Assets::root() + "anims/" + name + ".json";
  if (auto it = cache.find(file); it != cache.end()) return it->second.get();
  std::string text;
  std::unique_ptr<AnimationClip> clip;
  if (Assets::read("anims/" + name + ".json", text)) clip = AnimationClip::parse(text, file);
  else logError("Animation clip \"" + name + "\" not found: " + file);
  return (cache[file] = std::move(clip)).get();
}

}  // namespace eng
