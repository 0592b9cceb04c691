#pragma once
// SIGINT and SIGTERM end the game cleanly: the first one is only noted, and
// the main loop (windowed or headless) stops at the next frame or script line,
// with everything saved as usual; a second one ends the process at once.
namespace eng {

class StopSignals {
 public:
  /// Installs the handlers and holds both signals back in this thread (and the
  /// threads it starts) until `listen`, so they always reach the main loop.
  static void install();
  /// Lets the signals through to this thread; one held back until now arrives here.
  static void listen();
  /// The signal that asked the game to stop, or 0.
  static int caught();
};

}  // namespace eng
