/*
 * Looks clips up in one function-local library, built on the first call.
 */
#include "platform/motion/ClipLibrary.h"

#include "platform/res/AssetLibrary.h"

namespace eng {

const AnimationClip* ClipLibrary::get(const std::string& name) {
  static AssetLibrary<AnimationClip> library("anims", "Animation clip", &AnimationClip::parse);
  return library.get(name);
}

}  // namespace eng
