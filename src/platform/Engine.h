#pragma once
// The engine context: every subsystem of the running game, owned in one place.
// Components reach it through their object (Component::engine()).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/ScreenLayout.h"
#include "platform/input/Input.h"
#include "platform/input/PointerRouter.h"
#include "platform/motion/Scheduler.h"
#include "platform/motion/Sequencer.h"
#include "platform/motion/Time.h"
#include "platform/motion/Tweener.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteCache.h"
#include "platform/res/Strings.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/Ads.h"
#include "platform/services/Device.h"
#include "platform/services/Rating.h"
#include "platform/services/ServiceLog.h"
#include "platform/render/Image.h"
#include "platform/store/PhotoStore.h"
#include "platform/store/SettingsStore.h"

namespace eng {

class Camera;
class PixelTexture;

struct EngineConfig {
  std::filesystem::path settingsFile;  // empty: settings live in memory only (tests)
  std::filesystem::path photosFolder;  // empty: no photos are kept
  uint64_t seed = 1;
  bool audio = false;                  // open a mixer device
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(const EngineConfig& config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// One frame of `realSeconds`: input, fixed steps, updates, timers, tweens
  /// and sequences, late updates. Drawing and end-of-frame work are separate calls.
  void tick(float realSeconds);
  /// Destroys, removals and a pending scene load.
  void endFrame();
  /// The scene's main camera: the first active Camera, or null.
  Camera* mainCamera() const;
  /// For as long as it lives, the bodies stand where this frame draws them: between their last
  /// two physics steps, as far as the frame's time has gone past the last (Physics::DrawnPoses).
  Physics::DrawnPoses drawnPoses() { return Physics::DrawnPoses(physics, time.fixedAccumulator / Time::kFixedStep); }
  /// Screen size in pixels, as the renderer or headless surface has it.
  Vec2 screenSize() const { return layout_.window(); }
  void setScreenSize(Vec2 px) { setLayout(ScreenLayout(px, layout_.insets())); }
  /// The device's cut-outs and rounded corners, in pixels from each edge.
  void setSafeArea(Insets insets) { setLayout(ScreenLayout(layout_.window(), insets)); }
  /// Where the game shows in the window, and its safe area.
  const ScreenLayout& layout() const { return layout_; }
  uint64_t frame() const { return world.frame(); }
  /// Draws the current frame and reads a screen rectangle (pixels, origin top-left) as
  /// RGBA rows, top row first; false when there is no screen. Set by the app.
  std::function<bool(int x, int y, int w, int h, std::vector<uint8_t>& rgba)> captureScreen;
  /// Draws only the given objects (and their children), as the world camera would, into a picture
  /// of pxW x pxH pixels centred on the world point `centre`, `pixelsPerUnit` pixels a world unit,
  /// over the main camera's background colour; false when there is no renderer. Set by the app.
  std::function<bool(const std::vector<const GameObject*>& objects, Vec2 centre, float pixelsPerUnit, int pxW, int pxH,
                     Image& out, PixelTexture* shown)>
      renderObjects;

  Time time;
  Random random;
  ServiceLog serviceLog;
  Ads ads{serviceLog};
  Rating rating{serviceLog};
  Device device{serviceLog};
  SettingsStore store;
  PhotoStore photos;
  SpriteCache sprites;
  Strings strings;
  AudioSystem audio;
  Scheduler scheduler;
  Tweener tweens;
  Sequencer sequences{scheduler, tweens};
  Input input;
  Physics physics;
  World world{this};
  SceneManager scenes{*this};

 private:
  void setLayout(const ScreenLayout& layout);

  PointerRouter router_;
  ScreenLayout layout_;
};

}  // namespace eng
