#pragma once
// Particle effects by name, each read from assets/particles/NAME.json once and
// kept for the life of the process.
#include <string>

#include "platform/render/ParticleEffect.h"

namespace eng {

class ParticleLibrary {
 public:
  /// The effect NAME; null, after one console error naming the file, when it
  /// is missing or unusable. Owned by the library, valid until the process ends.
  static const ParticleEffect* get(const std::string& name);
};

}  // namespace eng
