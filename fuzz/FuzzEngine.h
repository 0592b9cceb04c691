#pragma once
// The engine the scene and template targets build into: headless, no audio device, settings in
// memory, the shipped assets (the templates, sprites and clips a file names are the real ones),
// console lines dropped (a hostile file makes thousands).
#include <memory>

#include "FuzzTarget.h"
#include "platform/Engine.h"
#include "platform/res/Assets.h"

namespace fuzz {

/// The engine, made on first use and kept for the process.
inline eng::Engine& engine() {
  static eng::Engine* e = [] {
    fuzz::shippedAssets();
    eng::Assets::findRoot();
    fuzz::quietConsole();
    return new eng::Engine(eng::EngineConfig{});
  }();
  return *e;
}

/// Waits for the engine's threads to finish what an input gave them: a fault there belongs to that
/// input, and at exit no thread is left working with the statics already gone.
inline void settle(eng::Engine& e) {
  e.sprites.waitIdle();
  e.audio.waitReady();
  e.photos.waitIdle();
}

/// A few frames of whatever was built (its components wake, start and update), then every object goes.
inline void playAndClear(eng::Engine& e) {
  for (int i = 0; i < 3; ++i) {
    e.tick(1.0f / 60.0f);
    e.endFrame();
  }
  e.world.clearAll();
  settle(e);
}

}  // namespace fuzz
