#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// -3 dBFS in 16-bit units: the ceiling every clip must stay under.
constexpr double kCeiling = 0.70795 * 32768.0;

fs::path soundsDir() { return fs::path(RT_TEST_ASSETS) / "sounds"; }

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int peakOf(const eng::PcmBuffer& pcm) {
  int peak = 0;
  for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

double dbfs(double level) { return 20.0 * std::log10(level / 32768.0); }

double rmsDbfs(const eng::PcmBuffer& pcm) {
  double sum = 0.0;
  for (int16_t s : pcm.samples) sum += double(s) * s;
  return dbfs(std::sqrt(sum / std::max<size_t>(1, pcm.samples.size())));
}

// Loudness as the ear takes a short sound: the mean power of its loudest 0.4 s (a shorter clip counts
// as that clip followed by silence), in dBFS.
double loudnessDbfs(const eng::PcmBuffer& pcm) {
  const size_t window = static_cast<size_t>(0.4 * pcm.sampleRate) * 2;
  const size_t n = pcm.samples.size();
  double sum = 0.0, loudest = 0.0;
  for (size_t i = 0; i < n; ++i) {
    sum += double(pcm.samples[i]) * pcm.samples[i];
    if (i >= window) sum -= double(pcm.samples[i - window]) * pcm.samples[i - window];
    loudest = std::max(loudest, sum);
  }
  return dbfs(std::sqrt(loudest / window));
}

eng::PcmBuffer render(const std::string& recipe, int sampleRate = 44100) {
  eng::PcmBuffer pcm;
  std::string error;
  EXPECT_TRUE(eng::synthesizeRecipe(recipe, pcm, error, sampleRate)) << error;
  return pcm;
}

// A loop joins cleanly when the step from its last sample to its first is no
// bigger than the steps the clip takes anyway (99th percentile).
void expectSeamless(const eng::PcmBuffer& pcm) {
  const size_t frames = pcm.samples.size() / 2;
  ASSERT_GT(frames, 2u);
  for (int ch = 0; ch < 2; ++ch) {
    std::vector<int> steps;
    for (size_t i = 0; i + 1 < frames; ++i)
      steps.push_back(std::abs(pcm.samples[2 * (i + 1) + ch] - pcm.samples[2 * i + ch]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const int typical = std::max(steps[steps.size() * 99 / 100], 8);
    const int seam = std::abs(pcm.samples[ch] - pcm.samples[2 * (frames - 1) + ch]);
    EXPECT_LE(seam, typical) << "channel " << ch;
  }
}

const char* const kClips[] = {
    "PlayBtnClickSound", "LevelsBtnSound", "NormalBtnSound", "FruitCollectSound", "GrapesPressSound",
    "DownTap1", "DownTap2", "DownTap3", "TaskFront1", "TaskFront2", "TaskFront3", "TaskFront4",
    "MilkSound", "SugarSound", "ScrapperMixingSound", "ScrapperRollStartSound", "ShakeSound", "CreamSound",
    "CardCorrectMatch", "CardWrongMatch", "EatingSound", "DragUp1", "DragUp2", "HitEffect",
    "CheerUp1", "CheerUp2", "BgMusic"};

TEST(SynthAssets, EveryClipTheGamePlaysHasARecipe) {
  for (const char* clip : kClips) EXPECT_TRUE(fs::exists(soundsDir() / (std::string(clip) + ".json"))) << clip;
}

TEST(SynthAssets, EveryRecipeRendersAudibleUnclippedAndSensiblyLong) {
  int effectsQuietestPeak = 32768, musicPeak = 0, count = 0;
  for (const auto& entry : fs::directory_iterator(soundsDir())) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    ++count;
    const eng::PcmBuffer pcm = render(readFile(entry.path()));
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.sampleRate, 44100);
    const int peak = peakOf(pcm);
    EXPECT_LE(peak, kCeiling);
    EXPECT_GT(rmsDbfs(pcm), -40.0) << "too quiet to hear";
    if (name == "BgMusic") {
      EXPECT_GE(pcm.seconds(), 30.0);
      musicPeak = peak;
    } else {
      EXPECT_GE(pcm.seconds(), 0.03);
      EXPECT_LE(pcm.seconds(), 3.0);
      effectsQuietestPeak = std::min(effectsQuietestPeak, peak);
    }
  }
  EXPECT_GE(count, static_cast<int>(std::size(kClips)));
  EXPECT_LT(dbfs(musicPeak), dbfs(effectsQuietestPeak) - 2.0) << "music must sit under the effects";
}

// Clips that answer the same kind of moment sound equally loud, whichever of them plays.
TEST(SynthAssets, ClipsOfOneKindAreWithinThreeDecibelsOfEachOther) {
  const std::vector<std::pair<const char*, std::vector<const char*>>> kinds = {
      {"buttons", {"PlayBtnClickSound", "LevelsBtnSound", "NormalBtnSound"}},
      {"celebrations", {"TaskFront1", "TaskFront2", "TaskFront3", "TaskFront4", "CheerUp1", "CheerUp2", "CardCorrectMatch"}},
      {"taps", {"DownTap1", "DownTap2", "DownTap3"}},
      {"whooshes", {"DragUp1", "DragUp2"}},
      {"music", {"BgMusic"}},
  };
  for (const auto& [kind, clips] : kinds) {
    double loudest = -200.0, quietest = 0.0;
    std::string levels;
    for (const char* clip : clips) {
      const double l = loudnessDbfs(render(readFile(soundsDir() / (std::string(clip) + ".json"))));
      loudest = std::max(loudest, l);
      quietest = std::min(quietest, l);
      levels += " " + std::string(clip) + " " + std::to_string(l);
    }
    EXPECT_LE(loudest - quietest, 3.0) << kind << ":" << levels;
  }
}

TEST(SynthAssets, LoopedClipsJoinWithoutAClick) {
  for (const char* clip : {"BgMusic", "MilkSound", "ScrapperMixingSound"}) {
    SCOPED_TRACE(clip);
    expectSeamless(render(readFile(soundsDir() / (std::string(clip) + ".json"))));
  }
}

TEST(Synth, LoopsWrapWhatSoundsPastEitherEnd) {
  struct Case {
    const char* what;
    const char* recipe;
  };
  const Case cases[] = {
      {"note held across the end",
       R"({"length": 1, "loop": true, "layers": [{"freq": 440, "start": 0.5, "length": 1, "envelope": {"release": 0.2}}]})"},
      {"layer starting before zero",
       R"({"length": 1, "loop": true, "layers": [{"wave": "noise", "start": -0.4, "length": 1,
           "filter": {"type": "lowpass", "freq": 800}, "envelope": {"attack": 0.4, "release": 0.4, "shape": "smooth"}}]})"},
      {"echo and reverb tails",
       R"({"length": 1, "loop": true, "echo": {"delay": 0.25, "feedback": 0.5}, "reverb": {"time": 1.5},
           "layers": [{"wave": "triangle", "freq": 330, "start": 0.7, "length": 0.29, "envelope": {"release": 0.01}}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const eng::PcmBuffer pcm = render(c.recipe);
    EXPECT_EQ(pcm.samples.size(), 2u * 44100u) << "a loop lasts exactly its length";
    // The first quarter is silent in a single pass; it sounds only if the end wrapped around.
    int early = 0;
    for (size_t i = 0; i < 2u * 11025u; ++i) early = std::max(early, std::abs(static_cast<int>(pcm.samples[i])));
    EXPECT_GT(early, 100);
    expectSeamless(pcm);
  }
}

TEST(Synth, RendererNotRecipeKeepsThePeakCeiling) {
  struct Case {
    const char* recipe;
    double expectDb;
  };
  const Case cases[] = {
      {R"({"layers": [{"gain": 0.001}]})", -3.0},
      {R"({"layers": [{"gain": 100}, {"freq": 220, "gain": 100}, {"wave": "noise", "gain": 100}]})", -3.0},
      {R"({"peak": -12, "layers": [{"wave": "square", "gain": 50}]})", -12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    const double peak = dbfs(peakOf(render(c.recipe)));
    EXPECT_LE(peak, -3.0 + 1e-3);
    EXPECT_NEAR(peak, c.expectDb, 0.05);
  }
}

TEST(Synth, LengthFollowsTheSampleRate) {
  const std::string recipe = R"({"tempo": 120, "length": 3, "layers": [{"pitch": "A4", "length": 2}]})";
  for (int rate : {22050, 44100, 48000}) {
    const eng::PcmBuffer pcm = render(recipe, rate);
    EXPECT_EQ(pcm.sampleRate, rate);
    EXPECT_NEAR(pcm.seconds(), 1.5, 1.0 / rate) << "3 beats at 120 bpm";
  }
}

TEST(Synth, RenderingIsDeterministicEvenOnManyThreads) {
  std::vector<std::string> recipes;
  for (const char* clip : {"SugarSound", "ShakeSound", "MilkSound", "TaskFront1"})
    recipes.push_back(readFile(soundsDir() / (std::string(clip) + ".json")));
  std::vector<eng::PcmBuffer> expected;
  for (const auto& r : recipes) expected.push_back(render(r));

  std::vector<std::vector<eng::PcmBuffer>> got(4, std::vector<eng::PcmBuffer>(recipes.size()));
  std::vector<std::thread> threads;
  for (size_t t = 0; t < got.size(); ++t) {
    threads.emplace_back([&, t] {
      for (size_t i = 0; i < recipes.size(); ++i) {
        std::string error;
        eng::synthesizeRecipe(recipes[i], got[t][i], error);
      }
    });
  }
  for (auto& th : threads) th.join();
  for (const auto& perThread : got) {
    for (size_t i = 0; i < recipes.size(); ++i) EXPECT_EQ(perThread[i].samples, expected[i].samples) << i;
  }
}

TEST(Synth, MalformedRecipesFailWithAOneLineReason) {
  std::string tooManyNotes = R"({"layers": [{"repeat": {"count": 1000, "every": 0.01}, "notes": [)";
  for (int i = 0; i < 30; ++i) tooManyNotes += std::string(i ? "," : "") + R"({"at": 0})";
  tooManyNotes += "]}]}";
  struct Case {
    std::string recipe;
    const char* reason;
  };
  const Case cases[] = {
      {"", "not valid JSON"},
      {R"({"layers": [)", "not valid JSON"},
      {"[]", "must be an object"},
      {"{}", "needs \"layers\""},
      {R"({"layers": []})", "layers must be an array of 1 to 64"},
      {R"({"layers": [{"wave": "sinus"}]})", "layers[0].wave \"sinus\" is not one of"},
      {R"({"layers": [{"length": -0.5}]})", "layers[0].length must be greater than 0"},
      {R"({"length": -2, "layers": [{}]})", "length must be greater than 0"},
      {R"({"layers": [{"gain": "loud"}]})", "layers[0].gain must be a number"},
      {R"({"layers": [{"envelope": {"atack": 0.1}}]})", "unknown field \"atack\""},
      {R"({"layers": [{"envelope": 3}]})", "layers[0].envelope must be an object"},
      {R"({"layers": [{"filter": {"type": "notch"}}]})", "\"notch\" is not one of"},
      {R"({"layers": [{"notes": [{"len": 1}]}]})", "notes[0] needs \"at\""},
      {R"({"layers": [{"notes": [{"at": 0, "pitch": "H4"}]}]})", "not a note name"},
      {R"({"layers": [{"pitch": 60, "freq": 440}]})", "both \"pitch\" and \"freq\""},
      {R"({"layers": [{"pitch": [60, true]}]})", "pitch[1] must be a number"},
      {R"({"loop": true, "layers": [{}]})", "needs a \"length\""},
      {R"({"loop": "yes", "length": 1, "layers": [{}]})", "loop must be true or false"},
      {R"({"layers": [{"start": -1}]})", "layers[0].start must be at least 0"},
      {R"({"peak": 0, "layers": [{}]})", "peak must be between -40 and -3"},
      {R"({"seed": 1.5, "layers": [{}]})", "seed must be a whole number"},
      {R"({"layers": [{"repeat": {"count": 0}}]})", "repeat.count must be between 1"},
      {R"({"layers": [{"repeat": {"count": 2.5}}]})", "repeat.count must be a whole number"},
      {R"({"layers": [{"gain": 0}]})", "renders only silence"},
      {R"({"layers": [{"length": 500}]})", "ends after 120 s"},
      {tooManyNotes, "exceed 20000 notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    eng::PcmBuffer pcm;
    pcm.samples.assign(10, 1);
    std::string error;
    EXPECT_FALSE(eng::synthesizeRecipe(c.recipe, pcm, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_TRUE(pcm.samples.empty());
  }
}

TEST(Synth, RejectsSampleRatesOutsideTheSupportedRange) {
  eng::PcmBuffer pcm;
  std::string error;
  EXPECT_FALSE(eng::synthesizeRecipe(R"({"layers": [{}]})", pcm, error, 0));
  EXPECT_NE(error.find("sample rate"), std::string::npos);
}

// Damaged recipes (cut short, digits changed, bytes dropped) never crash, and
// whatever still renders keeps the ceiling.
TEST(Synth, DamagedRecipesNeverCrash) {
  const std::string base = readFile(soundsDir() / "ShakeSound.json");
  ASSERT_FALSE(base.empty());
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::string text = base;
    const size_t at = rng() % text.size();
    switch (round % 3) {
      case 0: text.resize(at); break;
      case 1:
        for (char& ch : text) {
          if (ch >= '0' && ch <= '9' && rng() % 8 == 0) ch = static_cast<char>('0' + rng() % 10);
        }
        break;
      default: text.erase(at, 1 + rng() % 4); break;
    }
    eng::PcmBuffer pcm;
    std::string error;
    if (eng::synthesizeRecipe(text, pcm, error)) {
      EXPECT_LE(peakOf(pcm), kCeiling);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
