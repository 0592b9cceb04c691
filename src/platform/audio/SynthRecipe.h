#pragma once
// A sound recipe after parsing: every time in seconds, every pitch in Hz, every
// repeat and chord expanded into single events. The renderer reads only this.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise, Crackle };
enum class FilterType { None, Lowpass, Highpass, Bandpass };
enum class EnvShape { Exp, Smooth };

struct Envelope {
  double attack = 0.005;
  double decay = 0.2;
  double sustain = 1.0;
  double release = 0.05;
  EnvShape shape = EnvShape::Exp;
};

struct Filter {
  FilterType type = FilterType::None;
  double freq = 0.0;  // 0: follow the voice frequency times `ratio`
  double ratio = 1.0;
  double q = 0.707;
};

struct Partial {
  double ratio = 1.0;
  double gain = 1.0;
  double decay = 0.0;  // extra fade to -60 dB in this many seconds; 0: none
};

/// One sounding note of a layer.
struct Event {
  double start = 0.0;   // seconds from the clip start; may be negative in loops
  double length = 0.0;  // seconds the note is held before its release
  double freq = 440.0;
  double velocity = 1.0;
  double pan = 0.0;
};

struct Layer {
  Wave wave = Wave::Sine;
  double gain = 1.0;
  double bend = 0.0;       // semitones reached after bendTime
  double bendTime = -1.0;  // < 0: the note's length
  double duty = 0.5;
  double density = 200.0;
  Envelope envelope;
  Filter filter;
  double vibratoRate = 0.0, vibratoDepth = 0.0, vibratoDelay = 0.0;
  double tremoloRate = 0.0, tremoloDepth = 0.0;
  std::vector<Partial> partials;  // never empty after parsing
  std::vector<Event> events;
};

struct Echo {
  double delay = 0.0;  // 0: off
  double feedback = 0.3;
  double mix = 0.3;
};

struct Reverb {
  double time = 0.0;  // seconds to fall 60 dB; 0: off
  double mix = 0.2;
  double damp = 0.3;
};

struct Recipe {
  double length = -1.0;  // seconds; < 0: until the last sound ends
  bool loop = false;
  double peakDb = -3.0;
  uint32_t seed = 1;
  Echo echo;
  Reverb reverb;
  std::vector<Layer> layers;
};

/// Parses recipe JSON into `out`; on failure returns false with a one-line `error`.
bool parseRecipe(const std::string& jsonText, Recipe& out, std::string& error);

}  // namespace eng::synth
