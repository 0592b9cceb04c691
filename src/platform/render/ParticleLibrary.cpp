#include "platform/render/ParticleLibrary.h"

#include "platform/res/AssetLibrary.h"

namespace eng {

const ParticleEffect* ParticleLibrary::get(const std::string& name) {
  static AssetLibrary<ParticleEffect> library("particles", "Particle effect", &ParticleEffect::parse);
  return library.get(name);
}

}  // namespace eng
