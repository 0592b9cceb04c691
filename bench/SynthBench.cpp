#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/Synth.h"

namespace {

void renderClip(benchmark::State& state, const char* clip) {
  const std::filesystem::path path = std::filesystem::path(RT_TEST_ASSETS) / "sounds" / (std::string(clip) + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    state.SkipWithError(("cannot read " + path.string()).c_str());
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  eng::PcmBuffer pcm;
  std::string error;
  for (auto _ : state) {
    if (!eng::synthesizeRecipe(text, pcm, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(pcm.samples.data());
  }
  state.counters["audio_s"] = pcm.seconds();
}

// The 40 s music loop, the longest clip rendered at load time.
void BM_RenderMusicLoop(benchmark::State& state) { renderClip(state, "BgMusic"); }
BENCHMARK(BM_RenderMusicLoop)->Unit(benchmark::kMillisecond);

// A typical short effect: a pop and a sparkle with an echo.
void BM_RenderShortEffect(benchmark::State& state) { renderClip(state, "PlayBtnClickSound"); }
BENCHMARK(BM_RenderShortEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
