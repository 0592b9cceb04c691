#pragma once
// Whole-clip effects: a feedback echo and a small room reverb.
#include <vector>

#include "platform/audio/SynthRecipe.h"

namespace eng::synth {

/// Seconds of sound the recipe's echo and reverb add after the dry sound ends.
double effectsTail(const Recipe& recipe);

/// Applies the recipe's echo, then its reverb, in place to planar stereo samples.
void applyEffects(const Recipe& recipe, int sampleRate, std::vector<float>& left, std::vector<float>& right);

}  // namespace eng::synth
