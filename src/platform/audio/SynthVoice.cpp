#include "platform/audio/SynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTurn = 4294967296.0;  // one cycle of a 32-bit phase
constexpr uint32_t kQuarter = 1u << 30;
constexpr double kMinRamp = 0.001;  // shortest attack, decay or release: nothing starts or stops with a click
constexpr double kLn1000 = 6.907755278982137;  // -60 dB
// Samples between control updates. Pitch, filter, envelope, tremolo and
// partial fades move in straight lines inside a block; the fixed block length
// lets the compiler vectorise the per-sample loops.
constexpr int kBlock = 32;

// sin(pi * s) for s in [-1, 1], branch-free; a minimax polynomial with error below 1e-6.
inline float sinPi(float s) {
  const float f = 0.5f - std::fabs(std::fabs(s) - 0.5f);  // fold into [0, 0.5]
  const float x = f * static_cast<float>(kPi), x2 = x * x;
  const float p = x * (0.99999660f + x2 * (-0.16664824f + x2 * (0.00830629f + x2 * -0.00018363654f)));
  return std::copysign(p, s);
}

// A 32-bit phase as a signed count of half turns in [-1, 1).
inline float halfTurns(uint32_t phase) { return static_cast<float>(static_cast<int32_t>(phase)) * (1.0f / 2147483648.0f); }

// Softens the corners of saw and square so high notes do not alias into hiss.
inline float polyBlep(float t, float dt) {
  if (t < dt) {
    const float x = t / dt;
    return x + x - x * x - 1.0f;
  }
  if (t > 1.0f - dt) {
    const float x = (t - 1.0f) / dt;
    return x * x + x + x + 1.0f;
  }
  return 0.0f;
}

// Every wave starts at zero and rises, so a note's first sample never jumps.
template <Wave W>
inline float waveAt(uint32_t phase, float dt, float duty) {
  if constexpr (W == Wave::Sine) {
    return sinPi(halfTurns(phase));
  } else if constexpr (W == Wave::Triangle) {
    return 2.0f * std::fabs(halfTurns(phase + kQuarter)) - 1.0f;
  } else if constexpr (W == Wave::Saw) {
    const float t = static_cast<float>(static_cast<uint32_t>(phase + 2 * kQuarter) * (1.0 / kTurn));
    return 2.0f * t - 1.0f - polyBlep(t, dt);
  } else {
    const float t = static_cast<float>(phase * (1.0 / kTurn));
    float t2 = t + 1.0f - duty;
    if (t2 >= 1.0f) t2 -= 1.0f;
    return (t < duty ? 1.0f : -1.0f) + polyBlep(t, dt) - polyBlep(t2, dt);
  }
}

struct Partials {
  size_t count = 0;
  std::array<uint32_t, 16> phase{};
  std::array<float, 16> amp{}, blockFade{};
  std::array<double, 16> ratio{};
};

// Adds one block of the tone to `buf`; the phase increment glides from inc0 to inc1.
template <Wave W>
void toneBlock(Partials& p, double inc0, double inc1, float duty, float* buf) {
  constexpr int n = kBlock;
  for (size_t k = 0; k < p.count; ++k) {
    const float a0 = p.amp[k], a1 = a0 * p.blockFade[k];
    p.amp[k] = a1;
    if (a0 < 1e-5f) continue;  // faded out (or silent from the start): -100 dB
    const double a = inc0 * p.ratio[k], b = inc1 * p.ratio[k];
    if (std::max(a, b) >= 0.45 * kTurn) continue;  // above Nyquist: leave it out rather than alias
    const uint32_t inc = static_cast<uint32_t>(a);
    const uint32_t step = static_cast<uint32_t>(static_cast<int32_t>((b - a) / n));
    const float da = (a1 - a0) / n, dt = static_cast<float>(a / kTurn);
    uint32_t ph = p.phase[k];
    if (step == 0) {
      for (int i = 0; i < n; ++i, ph += inc) buf[i] += (a0 + da * i) * waveAt<W>(ph, dt, duty);
    } else {
      const uint32_t ph0 = ph;
      for (int i = 0; i < n; ++i) {
        const uint32_t u = static_cast<uint32_t>(i);
        ph = ph0 + inc * u + step * (u * (u - 1) / 2);
        buf[i] += (a0 + da * i) * waveAt<W>(ph, dt, duty);
      }
      ph = ph0 + inc * n + step * (n * (n - 1) / 2);
    }
    p.phase[k] = ph;
  }
}

// Fixed-seed generator: the same recipe always gives the same samples.
struct Rng {
  uint32_t state;
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  float bipolar() { return static_cast<float>(static_cast<int32_t>(next())) * (1.0f / 2147483648.0f); }
};

uint32_t mixSeed(uint32_t seed) {
  // One avalanche round so neighbouring voice numbers give unrelated noise.
  seed ^= seed >> 16;
  seed *= 0x7feb352du;
  seed ^= seed >> 15;
  seed *= 0x846ca68bu;
  seed ^= seed >> 16;
  return seed ? seed : 0x9e3779b9u;
}

// The envelope as a function of the sample index: a quarter-sine attack, then
// decay towards sustain, then release from wherever the note was let go.
class EnvelopeCurve {
 public:
  EnvelopeCurve(const Envelope& e, double holdSeconds, int sr)
      : smooth_(e.shape == EnvShape::Smooth),
        sustain_(e.sustain),
        attack_(std::max(e.attack, kMinRamp) * sr),
        decay_(std::max(e.decay, kMinRamp) * sr),
        release_(std::max(e.release, kMinRamp) * sr),
        hold_(holdSeconds * sr),
        releaseFrom_(held(hold_)) {}

  float at(double i) const {
    if (i < hold_) return static_cast<float>(held(i));
    return static_cast<float>(releaseFrom_ * fall((i - hold_) / release_));
  }

 private:
  double held(double i) const {
    if (i < attack_) return std::sin(0.5 * kPi * i / attack_);
    return sustain_ + (1.0 - sustain_) * fall((i - attack_) / decay_);
  }
  // 1 at x = 0, exactly 0 from x = 1 on.
  double fall(double x) const {
    if (x >= 1.0) return 0.0;
    return smooth_ ? std::cos(0.5 * kPi * x) : (std::exp(-kLn1000 * x) - 0.001) / 0.999;
  }

  bool smooth_;
  double sustain_, attack_, decay_, release_, hold_, releaseFrom_;
};

// Zero-delay-feedback state variable filter; stays stable under fast sweeps.
class Svf {
 public:
  void set(double cutoff, double q, int sr) {
    const double g = std::tan(kPi * std::clamp(cutoff, 10.0, 0.45 * sr) / sr);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  void process(FilterType type, float* buf, int n) {
    switch (type) {
      case FilterType::Lowpass: for (int i = 0; i < n; ++i) buf[i] = run<FilterType::Lowpass>(buf[i]); break;
      case FilterType::Highpass: for (int i = 0; i < n; ++i) buf[i] = run<FilterType::Highpass>(buf[i]); break;
      case FilterType::Bandpass: for (int i = 0; i < n; ++i) buf[i] = run<FilterType::Bandpass>(buf[i]); break;
      case FilterType::None: break;
    }
  }

 private:
  template <FilterType T>
  float run(float x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    if constexpr (T == FilterType::Lowpass) return static_cast<float>(v2);
    if constexpr (T == FilterType::Highpass) return static_cast<float>(x - k_ * v1 - v2);
    return static_cast<float>(k_ * v1);  // bandpass, a gain of 1 at the centre
  }

  double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace

double voiceDuration(const Layer& layer, const Event& event) {
  const Envelope& e = layer.envelope;
  const double attack = std::max(e.attack, kMinRamp), decay = std::max(e.decay, kMinRamp);
  if (e.sustain == 0.0 && event.length >= attack + decay) return attack + decay;
  return event.length + std::max(e.release, kMinRamp);
}

bool sameVoice(const Layer& layer, const Event& a, const Event& b) {
  // Noise differs from note to note by its seed; tones depend only on pitch and length.
  const bool noise = layer.wave == Wave::Noise || layer.wave == Wave::Crackle;
  return !noise && a.freq == b.freq && a.length == b.length;
}

void renderVoice(const Layer& layer, const Event& event, uint32_t seed, int sampleRate, std::vector<float>& out) {
  const int frames = static_cast<int>(std::ceil(voiceDuration(layer, event) * sampleRate));
  out.resize(static_cast<size_t>((frames + kBlock - 1) / kBlock * kBlock));  // every sample is written below
  const double sr = sampleRate;
  const double bendTime = layer.bendTime > 0.0 ? layer.bendTime : event.length;
  const bool pitchMoves = layer.bend != 0.0 || (layer.vibratoDepth > 0.0 && layer.vibratoRate > 0.0);
  auto freqAt = [&](double t) {
    double semis = layer.bend * std::min(t / bendTime, 1.0);
    if (t > layer.vibratoDelay && layer.vibratoDepth > 0.0)
      semis += layer.vibratoDepth * std::sin(2.0 * kPi * layer.vibratoRate * (t - layer.vibratoDelay));
    return event.freq * std::exp2(semis / 12.0);
  };
  const Filter& filter = layer.filter;
  auto cutoffAt = [&](double f) { return filter.freq > 0.0 ? filter.freq : f * filter.ratio; };
  auto tremoloAt = [&](int i) {
    return 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(2.0 * kPi * layer.tremoloRate * i / sr));
  };

  // Partials: relative gains, each with an optional faster fade of its own.
  Partials partials;
  const bool noise = layer.wave == Wave::Noise || layer.wave == Wave::Crackle;
  partials.count = noise ? 0 : layer.partials.size();
  double gainSum = 0.0;
  for (const Partial& p : layer.partials) gainSum += p.gain;
  for (size_t k = 0; k < partials.count; ++k) {
    const Partial& p = layer.partials[k];
    partials.ratio[k] = p.ratio;
    partials.amp[k] = static_cast<float>(gainSum > 0.0 ? p.gain / gainSum : 0.0);
    partials.blockFade[k] = p.decay > 0.0 ? static_cast<float>(std::exp(-kLn1000 * kBlock / (p.decay * sr))) : 1.0f;
  }

  Rng rng{mixSeed(seed)};
  // Crackle: sparse clicks scaled to the same power as plain noise of equal gain.
  const double clickChance = std::min(layer.density / sr, 1.0);
  const uint32_t clickThreshold = static_cast<uint32_t>(clickChance * 4294967295.0);
  const float clickScale = static_cast<float>(std::sqrt(1.0 / (1.75 * clickChance)));

  const EnvelopeCurve env(layer.envelope, event.length, sampleRate);
  const bool tremolo = layer.tremoloDepth > 0.0 && layer.tremoloRate > 0.0;
  Svf svf;
  double f0 = freqAt(0.0);
  svf.set(cutoffAt(f0), filter.q, sampleRate);
  const bool filterMoves = pitchMoves && filter.freq <= 0.0;
  const float duty = static_cast<float>(layer.duty);
  float g0 = env.at(0);

  float buf[kBlock];
  constexpr int n = kBlock;
  for (int b = 0; b < frames; b += n) {
    const double f1 = pitchMoves ? freqAt((b + n) / sr) : f0;
    const double inc0 = f0 / sr * kTurn, inc1 = f1 / sr * kTurn;
    std::fill(buf, buf + n, 0.0f);
    switch (layer.wave) {
      case Wave::Sine: toneBlock<Wave::Sine>(partials, inc0, inc1, duty, buf); break;
      case Wave::Triangle: toneBlock<Wave::Triangle>(partials, inc0, inc1, duty, buf); break;
      case Wave::Square: toneBlock<Wave::Square>(partials, inc0, inc1, duty, buf); break;
      case Wave::Saw: toneBlock<Wave::Saw>(partials, inc0, inc1, duty, buf); break;
      case Wave::Noise:
        for (int i = 0; i < n; ++i) buf[i] = rng.bipolar();
        break;
      case Wave::Crackle:
        for (int i = 0; i < n; ++i) {
          if (rng.next() >= clickThreshold) continue;
          const float a = 0.5f + 0.5f * static_cast<float>(rng.next() >> 8) * (1.0f / 16777216.0f);
          buf[i] = (rng.next() & 1u ? a : -a) * clickScale;
        }
        break;
    }
    if (filterMoves) svf.set(cutoffAt(0.5 * (f0 + f1)), filter.q, sampleRate);
    svf.process(filter.type, buf, n);
    const float g1 = env.at(b + n) * static_cast<float>(tremolo ? tremoloAt(b + n) : 1.0);
    const float dg = (g1 - g0) / n;
    float* dst = out.data() + b;
    for (int i = 0; i < n; ++i) dst[i] = buf[i] * (g0 + dg * i);
    g0 = g1;
    f0 = f1;
  }
  out.resize(static_cast<size_t>(frames));
}

}  // namespace eng::synth
