#pragma once
#include <cstdint>
#include <string>
#include <vector>
namespace eng {
/// Interleaved 16-bit PCM, the format the mixer device is opened with.
struct PcmBuffer {
  int sampleRate = 44100;
  int channels = 2;
  std::vector<int16_t> samples;  // frames * channels
  /// Length in seconds.
  double seconds() const { return samples.empty() ? 0.0 : double(samples.size()) / channels / sampleRate; }
};
/// Renders a sound recipe (JSON text). On a malformed recipe returns false and
/// sets `error` to a one-line description (the caller adds the file name).
bool synthesizeRecipe(const std::string& jsonText, PcmBuffer& out, std::string& error, int sampleRate = 44100);
}
