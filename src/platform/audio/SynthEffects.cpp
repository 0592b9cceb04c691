#include "platform/audio/SynthEffects.h"

#include <algorithm>
#include <cmath>

namespace eng::synth {
namespace {

constexpr double kMaxTail = 10.0;  // seconds; longer echo tails are inaudible anyway

// Room reverb: two all-pass diffusers feed a four-line feedback delay network
// whose lines are mixed through a Hadamard matrix (energy preserving), each
// damped by a one-pole lowpass so highs die first. Delay lengths at 44.1 kHz,
// mutually prime so their echoes never line up into a buzz.
constexpr int kDiffusers[] = {225, 341};
constexpr float kDiffusion = 0.6f;
constexpr int kLines[] = {1447, 1693, 1949, 2221};
constexpr float kReverbInput = 0.45f;  // keeps the wet level near the dry level at mix 1

void echo(const Echo& e, int sr, std::vector<float>& x) {
  const size_t d = std::max<size_t>(1, static_cast<size_t>(e.delay * sr));
  if (d >= x.size()) return;
  std::vector<float> wet(x.size(), 0.0f);
  const float fb = static_cast<float>(e.feedback), mix = static_cast<float>(e.mix);
  for (size_t n = d; n < x.size(); ++n) wet[n] = x[n - d] + fb * wet[n - d];
  for (size_t n = 0; n < x.size(); ++n) x[n] += mix * wet[n];
}

// Runs at half the sample rate (pairs of frames in, one step, output
// interpolated back): the damped tail holds little treble, and on long clips
// the reverb is the costliest stage.
void reverb(const Reverb& r, int sr, std::vector<float>& left, std::vector<float>& right) {
  const double rate = sr * 0.5, scale = rate / 44100.0;
  size_t ring = 1;
  while (ring <= static_cast<size_t>(kLines[3] * scale)) ring <<= 1;
  const size_t mask = ring - 1;
  size_t delay[4];
  float gain[4], low[4] = {};
  for (int i = 0; i < 4; ++i) {
    delay[i] = static_cast<size_t>(kLines[i] * scale);
    // Per-line loss so every path falls 60 dB in `time`; 0.5 normalises the Hadamard mix.
    gain[i] = 0.5f * static_cast<float>(std::pow(0.001, double(delay[i]) / (r.time * rate)));
  }
  std::vector<float> lines(ring * 4, 0.0f);
  float* l0 = lines.data();
  float* l1 = l0 + ring;
  float* l2 = l1 + ring;
  float* l3 = l2 + ring;

  size_t diffDelay[2];
  std::vector<float> diff[2];
  for (int i = 0; i < 2; ++i) {
    diffDelay[i] = static_cast<size_t>(kDiffusers[i] * scale);
    diff[i].assign(diffDelay[i], 0.0f);
  }
  size_t diffIdx[2] = {0, 0};

  const float damp = static_cast<float>(r.damp), keep = 1.0f - damp, mix = static_cast<float>(r.mix);
  float lastL = 0.0f, lastR = 0.0f;
  const size_t frames = left.size();
  for (size_t n = 0, m = 0; n < frames; n += 2, ++m) {
    const size_t n1 = std::min(n + 1, frames - 1);
    float in = kReverbInput * 0.25f * (left[n] + right[n] + left[n1] + right[n1]);
    for (int i = 0; i < 2; ++i) {
      const float b = diff[i][diffIdx[i]];
      diff[i][diffIdx[i]] = in + b * kDiffusion;
      in = b - in * kDiffusion;
      if (++diffIdx[i] == diffDelay[i]) diffIdx[i] = 0;
    }
    const float x0 = l0[(m - delay[0]) & mask], x1 = l1[(m - delay[1]) & mask];
    const float x2 = l2[(m - delay[2]) & mask], x3 = l3[(m - delay[3]) & mask];
    low[0] = x0 * keep + low[0] * damp;
    low[1] = x1 * keep + low[1] * damp;
    low[2] = x2 * keep + low[2] * damp;
    low[3] = x3 * keep + low[3] * damp;
    const float a = low[0] + low[1], b = low[0] - low[1], c = low[2] + low[3], d = low[2] - low[3];
    const size_t w = m & mask;
    l0[w] = in + gain[0] * (a + c);
    l1[w] = in + gain[1] * (b + d);
    l2[w] = in + gain[2] * (a - c);
    l3[w] = in + gain[3] * (b - d);
    const float wetL = mix * (x0 + x2), wetR = mix * (x1 + x3);
    left[n] += 0.5f * (lastL + wetL);
    right[n] += 0.5f * (lastR + wetR);
    if (n1 != n) {
      left[n1] += wetL;
      right[n1] += wetR;
    }
    lastL = wetL;
    lastR = wetR;
  }
}

}  // namespace

double effectsTail(const Recipe& recipe) {
  double tail = 0.0;
  const Echo& e = recipe.echo;
  if (e.delay > 0.0 && e.mix > 0.0) {
    const double repeats = e.feedback > 0.0 ? std::ceil(std::log(0.001) / std::log(e.feedback)) : 0.0;
    tail += e.delay * (1.0 + repeats);
  }
  if (recipe.reverb.time > 0.0 && recipe.reverb.mix > 0.0) tail += recipe.reverb.time;
  return std::min(tail, kMaxTail);
}

void applyEffects(const Recipe& recipe, int sampleRate, std::vector<float>& left, std::vector<float>& right) {
  if (recipe.echo.delay > 0.0 && recipe.echo.mix > 0.0) {
    echo(recipe.echo, sampleRate, left);
    echo(recipe.echo, sampleRate, right);
  }
  if (recipe.reverb.time > 0.0 && recipe.reverb.mix > 0.0) reverb(recipe.reverb, sampleRate, left, right);
}

}  // namespace eng::synth
