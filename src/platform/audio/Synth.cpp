#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/audio/SynthEffects.h"
#include "platform/audio/SynthRecipe.h"
#include "platform/audio/SynthVoice.h"

namespace eng {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEndFade = 0.002;  // seconds; a cut-off ending never clicks
// Sum of all notes' sounding time a recipe may ask for: ten times what the
// music needs, and a bound on how long any recipe can keep the loader busy.
constexpr double kMaxVoiceSeconds = 3000.0;

struct Timeline {
  int64_t origin = 0;   // buffer frame of clip time zero (looped layers may start earlier)
  int64_t frames = 0;   // frames in the finished clip
  int64_t buffer = 0;   // frames rendered, including tails
  double voiceSeconds = 0.0;
};

Timeline plan(const synth::Recipe& r, int sr) {
  Timeline t;
  double first = 0.0, last = 0.0;
  for (const auto& layer : r.layers) {
    for (const auto& e : layer.events) {
      const double d = synth::voiceDuration(layer, e);
      first = std::min(first, e.start);
      last = std::max(last, e.start + d);
      t.voiceSeconds += d;
    }
  }
  const double end = last + synth::effectsTail(r);
  t.origin = std::llround(-first * sr);
  t.frames = std::max<int64_t>(1, r.length > 0.0 ? std::llround(r.length * sr) : static_cast<int64_t>(std::ceil(end * sr)));
  t.buffer = t.origin + std::max(t.frames, static_cast<int64_t>(std::ceil(end * sr)) + 1);
  return t;
}

// The loops below work in fixed-size chunks the compiler vectorises.
constexpr size_t kChunk = 32;

float peakOf(const std::vector<float>& x) {
  float m[kChunk] = {};
  size_t i = 0;
  for (; i + kChunk <= x.size(); i += kChunk) {
    for (size_t j = 0; j < kChunk; ++j) m[j] = std::max(m[j], std::fabs(x[i + j]));
  }
  float peak = *std::max_element(m, m + kChunk);
  for (; i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
  return peak;
}

// Rounds to nearest; the scale already keeps every sample inside 16 bits.
inline int16_t toPcm(float v) { return static_cast<int16_t>(static_cast<int32_t>(v + std::copysign(0.5f, v))); }

void interleave(const std::vector<float>& left, const std::vector<float>& right, float scale, int16_t* out) {
  size_t i = 0;
  for (; i + kChunk <= left.size(); i += kChunk) {
    for (size_t j = 0; j < kChunk; ++j) {
      out[2 * (i + j)] = toPcm(left[i + j] * scale);
      out[2 * (i + j) + 1] = toPcm(right[i + j] * scale);
    }
  }
  for (; i < left.size(); ++i) {
    out[2 * i] = toPcm(left[i] * scale);
    out[2 * i + 1] = toPcm(right[i] * scale);
  }
}

// Adds g * src into each of the two destinations.
void addScaled(float* __restrict a, float* __restrict b, const float* __restrict src, size_t n, float ga, float gb) {
  size_t i = 0;
  for (; i + kChunk <= n; i += kChunk) {
    for (size_t j = 0; j < kChunk; ++j) {
      a[i + j] += ga * src[i + j];
      b[i + j] += gb * src[i + j];
    }
  }
  for (; i < n; ++i) {
    a[i] += ga * src[i];
    b[i] += gb * src[i];
  }
}

void mixVoice(const synth::Event& e, double gain, const std::vector<float>& voice, int sr, const Timeline& t,
              std::vector<float>& left, std::vector<float>& right) {
  // Equal-power pan: a centred voice is as loud as one hard to a side.
  const double angle = (e.pan + 1.0) * 0.25 * kPi;
  const int64_t start = t.origin + std::llround(e.start * sr);
  const size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(voice.size()), t.buffer - start));
  addScaled(left.data() + start, right.data() + start, voice.data(), n, static_cast<float>(gain * std::cos(angle)),
            static_cast<float>(gain * std::sin(angle)));
}

// Notes that sound alike (music repeats itself) are rendered once and mixed
// at each of their places.
void renderLayers(const synth::Recipe& r, int sr, const Timeline& t, std::vector<float>& left, std::vector<float>& right) {
  std::vector<float> voice;
  std::vector<size_t> order;
  for (size_t li = 0; li < r.layers.size(); ++li) {
    const synth::Layer& layer = r.layers[li];
    const auto& events = layer.events;
    order.resize(events.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return std::tie(events[a].freq, events[a].length) < std::tie(events[b].freq, events[b].length);
    });
    for (size_t g = 0; g < order.size();) {
      const synth::Event& first = events[order[g]];
      const uint32_t seed = r.seed * 0x9E3779B1u + static_cast<uint32_t>(li) * 0x85EBCA77u +
                            static_cast<uint32_t>(order[g]) * 0xC2B2AE3Du;
      synth::renderVoice(layer, first, seed, sr, voice);
      size_t next = g;
      do {
        const synth::Event& e = events[order[next]];
        mixVoice(e, layer.gain * e.velocity, voice, sr, t, left, right);
        ++next;
      } while (next < order.size() && synth::sameVoice(layer, first, events[order[next]]));
      g = next;
    }
  }
}

// Loops: whatever sounds past the end (or before the start) wraps around, so
// the clip is one period of the sound playing forever and joins seamlessly.
void fold(const Timeline& t, std::vector<float>& x) {
  float* clip = x.data() + t.origin;
  for (int64_t i = 0; i < t.buffer; ++i) {
    if (i >= t.origin && i < t.origin + t.frames) {
      i = t.origin + t.frames - 1;  // the clip itself stays where it is
      continue;
    }
    const int64_t k = ((i - t.origin) % t.frames + t.frames) % t.frames;
    clip[k] += x[static_cast<size_t>(i)];
  }
  x.erase(x.begin() + t.origin + t.frames, x.end());
  x.erase(x.begin(), x.begin() + t.origin);
}

void fadeEnd(int sr, std::vector<float>& x) {
  const size_t n = std::min(x.size(), static_cast<size_t>(kEndFade * sr));
  for (size_t i = 0; i < n; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / n;
}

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
  if (t.voiceSeconds > kMaxVoiceSeconds) {
    error = "notes add up to " + std::to_string(static_cast<long>(t.voiceSeconds)) + " s of sound; at most " +
            std::to_string(static_cast<long>(kMaxVoiceSeconds)) + " s";
    return false;
  }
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
  const float peak = std::max(peakOf(left), peakOf(right));
  if (peak < 1e-6f) {
    error = "renders only silence";
    return false;
  }
  const float scale = static_cast<float>(std::pow(10.0, recipe.peakDb / 20.0) * 32767.0 / peak);
  out.samples.resize(left.size() * 2);
  interleave(left, right, scale, out.samples.data());
  return true;
}

}  // namespace eng
