#pragma once
// The game's command line.
#include <cstdint>
#include <string>

#include "platform/app/AutoPlayer.h"

namespace eng {

struct Options {
  bool headless = false;
  std::string script;        // automation script file, "-" for standard input
  uint64_t seed = 0;         // 0: from the clock (windowed) or 1 (headless)
  std::string dataDir;       // where the settings live; empty: SDL's per-user folder
  int width = 540;
  int height = 960;
  int safeArea[4] = {0, 0, 0, 0};  // the cut-outs' insets in pixels: top, right, bottom, left
  bool software = false;     // force the software renderer in a window
  bool drawEveryFrame = false;  // headless: draw every frame, not only for screenshots (timing runs)
  bool drawChanges = false;     // headless: redraw only what changed, as a window always does
  bool pickUndrawn = false;     // headless: a frame not drawn still picks its pictures (memory as on a device)
  std::string network;       // "online", "offline" or "" (the real check)
  std::string scene;         // first scene (default "MainMenu")
  std::string language;      // "ja", "device", or "" (the device's; English headless)
  bool autoplay = false;     // the built-in player plays whole desserts
  int desserts = 0;          // autoplay: desserts before the game quits; 0: endless
  int firstFruit = 0;        // autoplay: the first dessert's fruit (0 to 5)
  AutoplayStyle autoplayStyle = AutoplayStyle::Aiming;  // autoplay and the driver's autoplay command
  std::string record;        // write a recording of the run here
  std::string replay;        // play this recording back headless
  int slowSynthMs = 0;       // test seam: the synthesiser's pause before each clip
  int slowRasterMs = 0;      // test seam: a slow device's rasteriser
  bool help = false;
};

/// Parses argv; false with `error` set for a malformed command line.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
/// The usage text: every option with its help, and the exit statuses.
std::string usageText();

}  // namespace eng
