#pragma once
// One note of one layer, rendered on its own: oscillator or noise, filter,
// envelope, vibrato and tremolo. Pure functions of their inputs.
#include <cstdint>
#include <vector>

#include "platform/audio/SynthRecipe.h"

namespace eng::synth {

/// Seconds from the note's start until its envelope has fallen silent.
double voiceDuration(const Layer& layer, const Event& event);

/// True when two notes of the layer sound the same apart from loudness and pan, so one rendering serves both.
bool sameVoice(const Layer& layer, const Event& a, const Event& b);

/// Renders the note as mono samples in [-1, 1] (before layer gain, velocity and pan) into `out`.
void renderVoice(const Layer& layer, const Event& event, uint32_t seed, int sampleRate, std::vector<float>& out);

}  // namespace eng::synth
