#pragma once
// The engine the scene and template targets build into: headless, no audio device, settings in
// memory, the shipped assets (the templates, sprites and clips a file names are the real ones),
// console lines dropped (a hostile file makes thousands).
#include <memory>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"

namespace fuzz {

/// The engine, made on first use and kept for the process.
inline eng::Engine& engine() {
  static eng::Engine* e = [] {
    eng::Assets::findRoot();
    eng::setLogSink([](eng::LogLevel, std::string_view) {});
    return new eng::Engine(eng::EngineConfig{});
  }();
  return *e;
}

/// A few frames of whatever was built (its components wake, start and update), then every object goes.
inline void playAndClear(eng::Engine& e) {
  for (int i = 0; i < 3; ++i) {
    e.tick(1.0f / 60.0f);
    e.endFrame();
  }
  e.world.clearAll();
}

}  // namespace fuzz
