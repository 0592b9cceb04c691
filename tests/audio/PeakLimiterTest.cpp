#include "platform/audio/PeakLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Interleaved stereo of a sine at `level` (share of full scale) for `seconds`.
std::vector<int16_t> sine(float level, double seconds, double hz = 440.0) {
  const size_t frames = static_cast<size_t>(seconds * 44100);
  std::vector<int16_t> s(frames * 2);
  for (size_t i = 0; i < frames; ++i)
    s[2 * i] = s[2 * i + 1] = static_cast<int16_t>(std::lrint(level * 32767.0 * std::sin(6.2831853 * hz * i / 44100.0)));
  return s;
}

int peakOf(const std::vector<int16_t>& s, size_t from = 0) {
  int peak = 0;
  for (size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

TEST(PeakLimiter, NothingPassesTheCeilingAndQuietSoundOnlyGetsTheMakeUp) {
  struct Case {
    float level;  // of the mix reaching the limiter
    bool limited;
  };
  // A full-scale sum, one just over the ceiling after the make-up, and one well under it.
  for (const Case c : {Case{1.0f, true}, Case{0.7f, true}, Case{0.3f, false}}) {
    SCOPED_TRACE(c.level);
    eng::PeakLimiter limiter;
    std::vector<int16_t> s = sine(c.level, 0.5);
    limiter.process(s.data(), s.size() / 2);
    EXPECT_LE(peakOf(s), std::lrint(eng::PeakLimiter::kCeiling * 32767.0f));
    const int expected = static_cast<int>(std::lrint(c.level * 32767.0f * eng::PeakLimiter::kMakeUp));
    if (c.limited) EXPECT_LT(peakOf(s, s.size() / 2), expected);
    else EXPECT_NEAR(peakOf(s), expected, 2);
  }
}

TEST(PeakLimiter, GainComesBackAfterALoudMoment) {
  eng::PeakLimiter limiter;
  std::vector<int16_t> loud = sine(1.0f, 0.2), quiet = sine(0.3f, 1.0);
  limiter.process(loud.data(), loud.size() / 2);
  limiter.process(quiet.data(), quiet.size() / 2);
  // Right after the burst the quiet sound is still turned down; a second later it has its full level.
  const int full = static_cast<int>(std::lrint(0.3f * 32767.0f * eng::PeakLimiter::kMakeUp));
  EXPECT_LT(peakOf(std::vector<int16_t>(quiet.begin(), quiet.begin() + 2 * 441)), full * 9 / 10);
  EXPECT_NEAR(peakOf(quiet, quiet.size() * 3 / 4), full, full / 50);
}

}  // namespace
