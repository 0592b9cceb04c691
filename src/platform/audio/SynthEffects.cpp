#include "platform/audio/SynthEffects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace eng::synth {
namespace {

constexpr double kMaxTail = 10.0;

// Delay lengths (at 44.1 kHz) of the reverb's parallel combs and serial
// all-passes; mutually prime so their echoes never line up into a buzz.
constexpr int kCombs[] = {1116, 1188, 1277, 1356};
constexpr int kAllpasses[] = {556, 441};
constexpr int kStereoSpread = 23;
constexpr float kReverbInput = 0.12f;  // keeps the wet level near the dry level at mix 1

void echo(const Echo& e, int sr, std::vector<float>& x) {
  const size_t d = std::max<size_t>(1, static_cast<size_t>(e.delay * sr));
  if (d >= x.size()) return;
  std::vector<float> wet(x.size(), 0.0f);
  const float fb = static_cast<float>(e.feedback), mix = static_cast<float>(e.mix);
  for (size_t n = d; n < x.size(); ++n) wet[n] = x[n - d] + fb * wet[n - d];
  for (size_t n = 0; n < x.size(); ++n) x[n] += mix * wet[n];
}

// All combs of both channels share one write position in power-of-two rings,
// and run side by side in one pass: their feedback chains are independent, so
// the processor overlaps them.
void reverb(const Reverb& r, int sr, std::vector<float>& left, std::vector<float>& right) {
  constexpr int kN = static_cast<int>(std::size(kCombs));
  const double scale = sr / 44100.0;
  const size_t frames = left.size();
  size_t delay[2][kN];
  float feedback[2][kN], low[2][kN] = {};
  size_t ring = 1;
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < kN; ++i) {
      delay[c][i] = static_cast<size_t>((kCombs[i] + c * kStereoSpread) * scale);
      feedback[c][i] = static_cast<float>(std::pow(0.001, double(delay[c][i]) / (r.time * sr)));
      while (ring <= delay[c][i]) ring <<= 1;
    }
  }
  const size_t mask = ring - 1;
  std::vector<float> lines(ring * 2 * kN, 0.0f);
  std::vector<float> wet[2] = {std::vector<float>(frames), std::vector<float>(frames)};
  const float damp = static_cast<float>(r.damp), keep = 1.0f - damp;
  for (size_t n = 0; n < frames; ++n) {
    const float in = kReverbInput * 0.5f * (left[n] + right[n]);
#pragma GCC unroll 2
    for (int c = 0; c < 2; ++c) {
      float sum = 0.0f;
#pragma GCC unroll 4
      for (int i = 0; i < kN; ++i) {
        float* line = lines.data() + (c * kN + i) * ring;
        const float y = line[(n - delay[c][i]) & mask];
        low[c][i] = y * keep + low[c][i] * damp;
        line[n & mask] = in + low[c][i] * feedback[c][i];
        sum += y;
      }
      wet[c][n] = sum;
    }
  }
  for (int c = 0; c < 2; ++c) {
    for (int base : kAllpasses) {
      const size_t d = static_cast<size_t>((base + c * kStereoSpread) * scale);
      std::vector<float> line(d, 0.0f);
      size_t idx = 0;
      for (float& v : wet[c]) {
        const float b = line[idx];
        line[idx] = v + b * 0.5f;
        v = b - v;
        if (++idx == d) idx = 0;
      }
    }
  }
  const float mix = static_cast<float>(r.mix);
  for (size_t n = 0; n < frames; ++n) {
    left[n] += mix * wet[0][n];
    right[n] += mix * wet[1][n];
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
