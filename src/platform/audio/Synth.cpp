#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SynthEffects.h"
#include "platform/audio/SynthRecipe.h"
#include "platform/audio/SynthVoice.h"

namespace eng {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEndFade = 0.002;  // seconds; a cut-off ending never clicks

struct Timeline {
  int64_t origin = 0;   // buffer frame of clip time zero (looped layers may start earlier)
  int64_t frames = 0;   // frames in the finished clip
  int64_t buffer = 0;   // frames rendered, including tails
};

Timeline plan(const synth::Recipe& r, int sr) {
  double first = 0.0, last = 0.0;
  for (const auto& layer : r.layers) {
    for (const auto& e : layer.events) {
      first = std::min(first, e.start);
      last = std::max(last, e.start + synth::voiceDuration(layer, e));
    }
  }
  const double end = last + synth::effectsTail(r);
  Timeline t;
  t.origin = std::llround(-first * sr);
  t.frames = std::max<int64_t>(1, r.length > 0.0 ? std::llround(r.length * sr) : static_cast<int64_t>(std::ceil(end * sr)));
  t.buffer = t.origin + std::max(t.frames, static_cast<int64_t>(std::ceil(end * sr)) + 1);
  return t;
}

void renderLayers(const synth::Recipe& r, int sr, const Timeline& t, std::vector<float>& left, std::vector<float>& right) {
  std::vector<float> voice;
  for (size_t li = 0; li < r.layers.size(); ++li) {
    const synth::Layer& layer = r.layers[li];
    for (size_t ei = 0; ei < layer.events.size(); ++ei) {
      const synth::Event& e = layer.events[ei];
      const double gain = layer.gain * e.velocity;
      if (gain <= 0.0) continue;
      const uint32_t seed = r.seed * 0x9E3779B1u + static_cast<uint32_t>(li) * 0x85EBCA77u +
                            static_cast<uint32_t>(ei) * 0xC2B2AE3Du;
      synth::renderVoice(layer, e, seed, sr, voice);
      // Equal-power pan: a centred voice is as loud as one hard to a side.
      const double angle = (e.pan + 1.0) * 0.25 * kPi;
      const float gl = static_cast<float>(gain * std::cos(angle)), gr = static_cast<float>(gain * std::sin(angle));
      const int64_t start = t.origin + std::llround(e.start * sr);
      const int64_t n = std::min<int64_t>(static_cast<int64_t>(voice.size()), t.buffer - start);
      for (int64_t i = 0; i < n; ++i) {
        left[start + i] += gl * voice[i];
        right[start + i] += gr * voice[i];
      }
    }
  }
}

// Loops: whatever sounds past the end (or before the start) wraps around, so
// the clip is one period of the sound playing forever and joins seamlessly.
void fold(const Timeline& t, std::vector<float>& x) {
  std::vector<float> out(static_cast<size_t>(t.frames), 0.0f);
  for (int64_t i = 0; i < t.buffer; ++i) {
    const int64_t k = ((i - t.origin) % t.frames + t.frames) % t.frames;
    out[k] += x[i];
  }
  x = std::move(out);
}

void fadeEnd(int sr, std::vector<float>& x) {
  const size_t n = std::min(x.size(), static_cast<size_t>(kEndFade * sr));
  for (size_t i = 0; i < n; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / n;
}

// Rounds to nearest; the scale already keeps every sample inside 16 bits.
inline int16_t toPcm(float v) { return static_cast<int16_t>(v < 0.0f ? v - 0.5f : v + 0.5f); }

}  // namespace

bool synthesizeRecipe(const std::string& jsonText, PcmBuffer& out, std::string& error, int sampleRate) {
  out = PcmBuffer{};
  out.sampleRate = sampleRate;
  if (sampleRate < 8000 || sampleRate > 192000) {
    error = "sample rate " + std::to_string(sampleRate) + " is outside 8000..192000";
    return false;
  }
  synth::Recipe recipe;
  if (!synth::parseRecipe(jsonText, recipe, error)) return false;

  const Timeline t = plan(recipe, sampleRate);
  std::vector<float> left(static_cast<size_t>(t.buffer), 0.0f), right(static_cast<size_t>(t.buffer), 0.0f);
  renderLayers(recipe, sampleRate, t, left, right);
  synth::applyEffects(recipe, sampleRate, left, right);
  for (auto* ch : {&left, &right}) {
    if (recipe.loop) {
      fold(t, *ch);
    } else {
      ch->resize(static_cast<size_t>(t.frames));
      fadeEnd(sampleRate, *ch);
    }
  }

  // Every clip is normalised to its recipe's peak, never above -3 dBFS.
  float peak = 0.0f;
  for (size_t i = 0; i < left.size(); ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  if (peak < 1e-6f) {
    error = "renders only silence";
    return false;
  }
  const float scale = static_cast<float>(std::pow(10.0, recipe.peakDb / 20.0) * 32767.0 / peak);
  out.samples.resize(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    out.samples[2 * i] = toPcm(left[i] * scale);
    out.samples[2 * i + 1] = toPcm(right[i] * scale);
  }
  return true;
}

}  // namespace eng
