#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kReleaseSeconds = 0.12f;  // long enough not to pump on the music's beats
constexpr float kFullScale = 32767.0f;

}  // namespace

PeakLimiter::PeakLimiter(int sampleRate)
    : release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

void PeakLimiter::process(int16_t* samples, size_t frames) {
  constexpr float ceiling = kCeiling * kFullScale;
  for (size_t i = 0; i < frames; ++i) {
    const float l = samples[2 * i] * kMakeUp, r = samples[2 * i + 1] * kMakeUp;
    const float level = std::max(std::fabs(l), std::fabs(r));
    gain_ += (1.0f - gain_) * release_;
    if (level * gain_ > ceiling) gain_ = ceiling / level;
    // Both sides share one gain, so the stereo image holds while the level drops.
    samples[2 * i] = static_cast<int16_t>(std::lrint(l * gain_));
    samples[2 * i + 1] = static_cast<int16_t>(std::lrint(r * gain_));
  }
}

}  // namespace eng
