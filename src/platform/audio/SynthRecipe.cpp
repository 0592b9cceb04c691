#include "platform/audio/SynthRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng::synth {
namespace {

using nlohmann::json;

// Longest clip a recipe may ask for, and the most notes it may expand to:
// generous for music, small enough that a typo cannot stall the loader.
constexpr double kMaxSeconds = 120.0;
constexpr size_t kMaxEvents = 20000;
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

[[noreturn]] void fail(const std::string& path, const std::string& what) { throw RecipeError(path + " " + what); }

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

void requireObject(const json& v, const std::string& path, std::initializer_list<std::string_view> allowed) {
  if (!v.is_object()) fail(path.empty() ? "recipe" : path, "must be an object");
  for (const auto& item : v.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
      throw RecipeError((path.empty() ? "recipe" : path) + ": unknown field \"" + item.key() + "\"");
  }
}

struct Range {
  double lo, hi;
  bool loOpen = false;  // lo itself is not allowed
};

double number(const json& obj, std::string_view key, const std::string& path, double def, Range r) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  const std::string where = join(path, key);
  if (!it->is_number()) fail(where, "must be a number");
  const double v = it->get<double>();
  const bool ok = (r.loOpen ? v > r.lo : v >= r.lo) && v <= r.hi;
  if (!ok) {
    const std::string above = r.loOpen ? "greater than " + num(r.lo) : "at least " + num(r.lo);
    if (r.hi == kNoLimit) fail(where, "must be " + above);
    if (r.loOpen) fail(where, "must be " + above + " and at most " + num(r.hi));
    fail(where, "must be between " + num(r.lo) + " and " + num(r.hi));
  }
  return v;
}

template <typename Enum>
Enum choice(const json& obj, std::string_view key, const std::string& path, Enum def,
            std::initializer_list<std::pair<std::string_view, Enum>> options) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  const std::string where = join(path, key);
  std::string names;
  for (const auto& [name, value] : options) names += (names.empty() ? "" : ", ") + std::string(name);
  if (!it->is_string()) fail(where, "must be a string (one of " + names + ")");
  const auto& text = it->get_ref<const std::string&>();
  for (const auto& [name, value] : options) {
    if (text == name) return value;
  }
  fail(where, "\"" + text + "\" is not one of " + names);
}

double semitonesToHz(double semitones) { return 440.0 * std::exp2((semitones - 69.0) / 12.0); }

// "C5", "F#3", "Bb4": letter, optional sharp or flat, octave (C4 = MIDI 60).
double noteName(const std::string& text, const std::string& where) {
  static constexpr int kLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  size_t i = 0;
  if (text.empty() || text[0] < 'A' || text[0] > 'G') fail(where, "\"" + text + "\" is not a note name like \"C5\"");
  int semis = kLetter[text[i++] - 'A'];
  if (i < text.size() && (text[i] == '#' || text[i] == 'b')) semis += text[i++] == '#' ? 1 : -1;
  const std::string octave = text.substr(i);
  const bool digits = !octave.empty() && octave.size() <= 2 &&
                      std::all_of(octave.begin(), octave.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) fail(where, "\"" + text + "\" is not a note name like \"C5\"");
  return semis + 12.0 * (std::stoi(octave) + 1);
}

double pitchValue(const json& v, const std::string& where) {
  double semis = 0.0;
  if (v.is_number()) {
    semis = v.get<double>();
  } else if (v.is_string()) {
    semis = noteName(v.get_ref<const std::string&>(), where);
  } else {
    fail(where, "must be a number of semitones or a note name like \"C5\"");
  }
  if (semis < 0.0 || semis > 135.0) fail(where, "must be between 0 and 135 semitones");
  return semitonesToHz(semis);
}

// The frequencies a layer or note asks for: "pitch" (one or a chord) or "freq".
std::vector<double> frequencies(const json& obj, const std::string& path, const std::vector<double>& def) {
  const bool hasPitch = obj.contains("pitch"), hasFreq = obj.contains("freq");
  if (hasPitch && hasFreq) fail(path.empty() ? "recipe" : path, "has both \"pitch\" and \"freq\"; give one");
  if (hasFreq) return {number(obj, "freq", path, 440.0, {0.0, 20000.0, true})};
  if (!hasPitch) return def;
  const json& p = obj["pitch"];
  const std::string where = join(path, "pitch");
  if (!p.is_array()) return {pitchValue(p, where)};
  if (p.empty() || p.size() > 16) fail(where, "must list 1 to 16 pitches");
  std::vector<double> out;
  for (size_t i = 0; i < p.size(); ++i) out.push_back(pitchValue(p[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

Envelope parseEnvelope(const json& obj, const std::string& path) {
  requireObject(obj, path, {"attack", "decay", "sustain", "release", "shape"});
  Envelope e;
  e.attack = number(obj, "attack", path, e.attack, {0.0, 10.0});
  e.decay = number(obj, "decay", path, e.decay, {0.0, 10.0});
  e.sustain = number(obj, "sustain", path, e.sustain, {0.0, 1.0});
  e.release = number(obj, "release", path, e.release, {0.0, 10.0});
  e.shape = choice(obj, "shape", path, e.shape, {{"exp", EnvShape::Exp}, {"smooth", EnvShape::Smooth}});
  return e;
}

Filter parseFilter(const json& obj, const std::string& path) {
  requireObject(obj, path, {"type", "freq", "ratio", "q"});
  Filter f;
  f.type = choice(obj, "type", path, FilterType::Lowpass,
                  {{"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}});
  f.freq = number(obj, "freq", path, 0.0, {0.0, 20000.0, true});
  f.ratio = number(obj, "ratio", path, f.ratio, {0.0, 64.0, true});
  f.q = number(obj, "q", path, f.type == FilterType::Bandpass ? 1.0 : f.q, {0.1, 30.0});
  return f;
}

std::vector<Partial> parsePartials(const json& arr, const std::string& path) {
  if (!arr.is_array() || arr.empty() || arr.size() > 16) fail(path, "must be an array of 1 to 16 partials");
  std::vector<Partial> out;
  for (size_t i = 0; i < arr.size(); ++i) {
    const std::string where = path + "[" + std::to_string(i) + "]";
    requireObject(arr[i], where, {"ratio", "gain", "decay"});
    Partial p;
    p.ratio = number(arr[i], "ratio", where, p.ratio, {0.0, 64.0, true});
    p.gain = number(arr[i], "gain", where, p.gain, {0.0, 10.0});
    p.decay = number(arr[i], "decay", where, p.decay, {0.0, 10.0});
    out.push_back(p);
  }
  return out;
}

struct Timing {
  double secondsPerBeat;
  bool loop;
  double loopSeconds;
};

void addEvent(Layer& layer, Event e, const std::string& where, size_t& total) {
  if (e.start + e.length > kMaxSeconds) fail(where, "ends after " + num(kMaxSeconds) + " s");
  if (++total > kMaxEvents) fail(where, "makes the recipe exceed " + std::to_string(kMaxEvents) + " notes");
  layer.events.push_back(e);
}

Layer parseLayer(const json& obj, const std::string& path, const Timing& t, size_t& total) {
  requireObject(obj, path,
                {"wave", "gain", "pan", "start", "length", "freq", "pitch", "bend", "bendTime", "duty", "density",
                 "envelope", "filter", "vibrato", "tremolo", "partials", "notes", "repeat"});
  Layer layer;
  layer.wave = choice(obj, "wave", path, Wave::Sine,
                      {{"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
                       {"saw", Wave::Saw}, {"noise", Wave::Noise}, {"crackle", Wave::Crackle}});
  layer.gain = number(obj, "gain", path, 1.0, {0.0, 100.0});
  const double pan = number(obj, "pan", path, 0.0, {-1.0, 1.0});
  const double start = number(obj, "start", path, 0.0, {t.loop ? -t.loopSeconds / t.secondsPerBeat : 0.0, kNoLimit});
  const double length = number(obj, "length", path, 0.2 / t.secondsPerBeat, {0.0, kNoLimit, true});
  layer.bend = number(obj, "bend", path, 0.0, {-96.0, 96.0});
  layer.bendTime = number(obj, "bendTime", path, -1.0, {0.0, 60.0, true});
  layer.duty = number(obj, "duty", path, 0.5, {0.05, 0.95});
  layer.density = number(obj, "density", path, layer.density, {0.0, 20000.0, true});
  if (obj.contains("envelope")) layer.envelope = parseEnvelope(obj["envelope"], join(path, "envelope"));
  if (obj.contains("filter")) layer.filter = parseFilter(obj["filter"], join(path, "filter"));
  if (obj.contains("vibrato")) {
    const std::string where = join(path, "vibrato");
    const json& v = obj["vibrato"];
    requireObject(v, where, {"rate", "depth", "delay"});
    layer.vibratoRate = number(v, "rate", where, 5.0, {0.0, 50.0});
    layer.vibratoDepth = number(v, "depth", where, 0.3, {0.0, 24.0});
    layer.vibratoDelay = number(v, "delay", where, 0.0, {0.0, 60.0});
  }
  if (obj.contains("tremolo")) {
    const std::string where = join(path, "tremolo");
    const json& v = obj["tremolo"];
    requireObject(v, where, {"rate", "depth"});
    layer.tremoloRate = number(v, "rate", where, 6.0, {0.0, 50.0});
    layer.tremoloDepth = number(v, "depth", where, 0.5, {0.0, 1.0});
  }
  layer.partials = obj.contains("partials") ? parsePartials(obj["partials"], join(path, "partials"))
                                            : std::vector<Partial>{Partial{}};

  int repeatCount = 1;
  double repeatEvery = 0.0;
  if (obj.contains("repeat")) {
    const std::string where = join(path, "repeat");
    const json& r = obj["repeat"];
    requireObject(r, where, {"count", "every"});
    const double count = number(r, "count", where, 1.0, {1.0, 1000.0});
    if (count != std::floor(count)) fail(join(where, "count"), "must be a whole number");
    repeatCount = static_cast<int>(count);
    repeatEvery = number(r, "every", where, 1.0, {0.0, kNoLimit, true});
  }

  // One pass of the layer, in beats from its start; repeats copy it.
  const std::vector<double> layerFreqs = frequencies(obj, path, {440.0});
  std::vector<Event> pass;
  if (!obj.contains("notes")) {
    for (double f : layerFreqs) pass.push_back({0.0, length, f, 1.0, pan});
  } else {
    const json& notes = obj["notes"];
    if (!notes.is_array() || notes.empty()) fail(join(path, "notes"), "must be a non-empty array");
    for (size_t i = 0; i < notes.size(); ++i) {
      const std::string where = join(path, "notes") + "[" + std::to_string(i) + "]";
      const json& n = notes[i];
      requireObject(n, where, {"at", "len", "pitch", "freq", "vel", "pan"});
      if (!n.contains("at")) fail(where, "needs \"at\" (its start in beats)");
      const double at = number(n, "at", where, 0.0, {0.0, kNoLimit});
      const double len = number(n, "len", where, length, {0.0, kNoLimit, true});
      const double vel = number(n, "vel", where, 1.0, {0.0, 1.0});
      const double notePan = number(n, "pan", where, pan, {-1.0, 1.0});
      for (double f : frequencies(n, where, layerFreqs)) pass.push_back({at, len, f, vel, notePan});
    }
  }
  const double spb = t.secondsPerBeat;
  for (int rep = 0; rep < repeatCount; ++rep) {
    for (Event e : pass) {
      e.start = (start + rep * repeatEvery + e.start) * spb;
      e.length *= spb;
      addEvent(layer, e, path, total);
    }
  }
  return layer;
}

Recipe parseTop(const json& doc) {
  requireObject(doc, "", {"about", "tempo", "length", "loop", "peak", "seed", "echo", "reverb", "layers"});
  Recipe r;
  const double tempo = number(doc, "tempo", "", 60.0, {10.0, 400.0});
  const double spb = 60.0 / tempo;
  if (doc.contains("loop") && !doc["loop"].is_boolean()) fail("loop", "must be true or false");
  r.loop = doc.value("loop", false);
  const double beats = number(doc, "length", "", -1.0, {0.0, kMaxSeconds / spb, true});
  if (r.loop && beats < 0.0) fail("loop", "needs a \"length\" to loop over");
  r.length = beats < 0.0 ? -1.0 : beats * spb;
  r.peakDb = number(doc, "peak", "", r.peakDb, {-40.0, -3.0});
  if (doc.contains("seed")) {
    const json& s = doc["seed"];
    if (!s.is_number_integer() || s.get<int64_t>() < 0 || s.get<int64_t>() > 0xFFFFFFFFll)
      fail("seed", "must be a whole number from 0 to 4294967295");
    r.seed = static_cast<uint32_t>(s.get<int64_t>());
  }
  if (doc.contains("echo")) {
    const json& e = doc["echo"];
    requireObject(e, "echo", {"delay", "feedback", "mix"});
    r.echo.delay = number(e, "delay", "echo", 0.2, {0.0, 2.0, true});
    r.echo.feedback = number(e, "feedback", "echo", r.echo.feedback, {0.0, 0.9});
    r.echo.mix = number(e, "mix", "echo", r.echo.mix, {0.0, 1.0});
  }
  if (doc.contains("reverb")) {
    const json& v = doc["reverb"];
    requireObject(v, "reverb", {"time", "mix", "damp"});
    r.reverb.time = number(v, "time", "reverb", 1.2, {0.0, 10.0, true});
    r.reverb.mix = number(v, "mix", "reverb", r.reverb.mix, {0.0, 1.0});
    r.reverb.damp = number(v, "damp", "reverb", r.reverb.damp, {0.0, 1.0});
  }
  if (!doc.contains("layers")) fail("recipe", "needs \"layers\"");
  const json& layers = doc["layers"];
  if (!layers.is_array() || layers.empty() || layers.size() > 64) fail("layers", "must be an array of 1 to 64 layers");
  const Timing timing{spb, r.loop, r.length};
  size_t total = 0;
  for (size_t i = 0; i < layers.size(); ++i)
    r.layers.push_back(parseLayer(layers[i], "layers[" + std::to_string(i) + "]", timing, total));
  return r;
}

}  // namespace

bool parseRecipe(const std::string& jsonText, Recipe& out, std::string& error) {
  try {
    out = parseTop(json::parse(jsonText));
    return true;
  } catch (const json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; keep line and column.
    std::string what = e.what();
    const size_t tag = what.find("] ");
    error = "not valid JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
  } catch (const std::exception& e) {
    error = e.what();
  }
  out = Recipe{};
  return false;
}

}  // namespace eng::synth
