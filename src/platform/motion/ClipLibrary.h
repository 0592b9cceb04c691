#pragma once
// Animation clips by name, each read from assets/anims/NAME.json once and kept
// for the life of the process (clips are small and shared by every scene).
#include <string>

#include "platform/motion/AnimationClip.h"

namespace eng {

class ClipLibrary {
 public:
  /// The clip NAME; null, after one console error naming the file, when it is
  /// missing or unusable. Owned by the library, valid until the process ends.
  static const AnimationClip* get(const std::string& name);
};

}  // namespace eng
