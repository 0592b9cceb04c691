#pragma once
// The app's life on a device: in the foreground, or in the background
// (Android's pause; on the desktop a minimised or hidden window). In the
// background music and effects pause and game time stands still; on return
// they go on where they were.
//
// Android tells the app through SDL's event filter, which runs on whichever
// thread sent the event (the UI thread, not the game's). There the lifecycle
// does only what must be done before the system may suspend or kill the app:
// the settings store saves (it is locked) and a flag is raised. Everything
// else (audio, game time) the main loop applies at its next frame, in `apply`.
//
// The device's other news comes the same way and waits for the main loop too: low memory
// (Android's, from the UI thread) and a lost render device (the renderer's own events).
#include <atomic>

union SDL_Event;

namespace eng {

class Engine;

class AppLifecycle {
 public:
  explicit AppLifecycle(Engine& engine) : engine_(engine) {}

  /// Any thread: the app is going to the background. Saves what is unsaved at once.
  void toBackground();
  /// Any thread: the app is back in the foreground.
  void toForeground();
  /// SDL's event filter (any thread): the app events go to toBackground/toForeground, low memory and a
  /// render device reset are noted for the main loop, and all of them leave the queue.
  static int filter(void* lifecycle, SDL_Event* event);

  /// Main thread, before a frame: pauses or resumes audio as asked since the last call; true while the app
  /// is in the background (the frame must pass no time).
  bool apply();
  /// Main thread: true once after the app came back from the background (even one that `apply` never saw
  /// because the system stopped the loop meanwhile), so the loop restarts its clock instead of catching up.
  bool takeReturn();
  /// Main thread: true once after the system said memory is low.
  bool takeLowMemory() { return lowMemory_.exchange(false); }
  /// Main thread: true once after the render device lost its textures (or its targets' pixels).
  bool takeRenderReset() { return renderReset_.exchange(false); }

 private:
  Engine& engine_;
  std::atomic<bool> wanted_{false};   // the state asked for last
  std::atomic<unsigned> trips_{0};    // times it was asked to go to the background
  std::atomic<bool> lowMemory_{false};
  std::atomic<bool> renderReset_{false};
  bool applied_ = false;
  unsigned tripsSeen_ = 0;
  bool returned_ = false;
};

}  // namespace eng
