// Animation clip files (assets/anims/NAME.json): parsed, then every track sampled across the clip
// and past both ends, as an animation plays it.
#include "FuzzTarget.h"
#include "platform/motion/AnimationClip.h"

RT_FUZZ_TARGET(clip) {
  fuzz::quietConsole();
  const auto clip = eng::AnimationClip::parse(fuzz::text(data, size), "anims/FuzzClip.json");
  if (!clip) return 0;
  volatile float sink = 0;
  for (const auto& track : clip->tracks)
    for (int i = -2; i <= 22; ++i) {
      const float t = clip->length * static_cast<float>(i) / 20.0f;
      sink = sink + track.sample(t) + static_cast<float>(track.keyAt(t));
    }
  return 0;
}
