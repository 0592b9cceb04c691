#include "platform/render/ParticleLibrary.h"

#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace eng {

const ParticleEffect* ParticleLibrary::get(const std::string& name) {
  // Keyed by the full path, so a changed asset root (tests) reads its own files.
  static std::map<std::string, std::unique_ptr<ParticleEffect>, std::less<>> cache;
  const std::string file = Assets::root() + "particles/" + name + ".json";
  if (auto it = cache.find(file); it != cache.end()) return it->second.get();
  std::string text;
  std::unique_ptr<ParticleEffect> effect;
  if (Assets::read("particles/" + name + ".json", text)) effect = ParticleEffect::parse(text, file);
  else logError("Particle effect \"" + name + "\" not found: " + file);
  return (cache[file] = std::move(effect)).get();
}

}  // namespace eng
