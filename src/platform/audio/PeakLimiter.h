#pragma once
// The master bus's last stage: the mixed output, already lowered by the
// headroom every channel gets, is raised by a make-up gain and held under a
// ceiling below full scale. The gain drops at once to what keeps a sample
// under the ceiling (nothing ever passes it) and recovers smoothly, so
// a celebration over the music is turned down for a moment, never clipped.
#include <cstddef>
#include <cstdint>

namespace eng {

class PeakLimiter {
 public:
  /// Linear share of full scale that no output sample exceeds (-1.1 dBFS).
  static constexpr float kCeiling = 0.88f;
  /// Every channel's volume is scaled by this before mixing, so sums rarely reach full scale in the mixer.
  static constexpr float kHeadroom = 0.5f;
  /// Gain the limiter gives the mix back (+4.5 dB): one clip alone never reaches the ceiling, and the
  /// bus ends 1.5 dB under the clips' own level.
  static constexpr float kMakeUp = 1.68f;

  explicit PeakLimiter(int sampleRate = 44100);
  /// Limits interleaved 16-bit stereo in place.
  void process(int16_t* samples, size_t frames);

 private:
  float gain_ = 1.0f;  // the gain reduction now, 1: none
  float release_;      // the share of the way back to no reduction each frame
};

}  // namespace eng
