// Engine hot paths: a frame of logic over many objects and tweens, and
// building the main menu from its scene file.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace {

eng::EngineConfig quietConfig() {
  eng::setLogSink([](eng::LogLevel, std::string_view) {});
  eng::Assets::setRoot(RT_TEST_ASSETS);
  return eng::EngineConfig{};
}

void BM_FrameWithTweens(benchmark::State& state) {
  eng::Engine e(quietConfig());
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    eng::GameObject& o = e.world.create("O" + std::to_string(i));
    e.tweens.localMoveY(o, 5.0f, 1e6f).ease(eng::Ease::OutBounce);
    e.tweens.scale(o, {2, 2}, 1e6f);
  }
  for (auto _ : state) {
    e.tick(1.0f / 60.0f);
    e.endFrame();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithTweens)->Arg(100)->Arg(1000);

void BM_LoadMainMenu(benchmark::State& state) {
  eng::Engine e(quietConfig());
  for (auto _ : state) e.scenes.loadNow("MainMenu");
}
BENCHMARK(BM_LoadMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
