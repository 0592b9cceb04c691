#include "platform/app/Options.h"

#include <charconv>
#include <filesystem>
#include <string_view>

namespace eng {
namespace {

// The whole of `text` as a number in [lo, hi]: no sign, no spaces, nothing after it.
template <typename T>
bool wholeNumber(std::string_view text, T lo, T hi, T& out) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool parseSize(std::string_view text, int& w, int& h) {
  const size_t x = text.find_first_of("xX");
  int pw = 0, ph = 0;
  if (x == std::string_view::npos || !wholeNumber(text.substr(0, x), 64, 8192, pw) ||
      !wholeNumber(text.substr(x + 1), 64, 8192, ph))
    return false;
  w = pw;
  h = ph;
  return true;
}

// TOP,RIGHT,BOTTOM,LEFT, each 0 to 8192 pixels.
bool parseInsets(std::string_view text, int (&out)[4]) {
  int v[4] = {};
  for (int i = 0; i < 4; ++i) {
    const size_t comma = i < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos || !wholeNumber(text.substr(0, comma), 0, 8192, v[i])) return false;
    text = i < 3 ? text.substr(comma + 1) : std::string_view();
  }
  for (int i = 0; i < 4; ++i) out[i] = v[i];
  return true;
}

}  // namespace

const char* usageText() {
  return "usage: rolled-treats [OPTION]...\n"
         "  --size WxH               window (headless: screen) in pixels, 64 to 8192 each; default 540x960\n"
         "  --safe-area T,R,B,L      the screen's cut-outs and rounded corners, pixels kept clear at the top,\n"
         "                           right, bottom and left edge (as a phone with a notch); default 0,0,0,0\n"
         "  --software               software renderer in the window\n"
         "  --seed N                 random seed, 0 to 18446744073709551615; 0 (default): from the clock,\n"
         "                           1 headless\n"
         "  --data-dir DIR           folder of settings.json and the sprite cache; default the per-user folder\n"
         "  --headless --script FILE|-\n"
         "                           no window: carry out the automation commands in FILE (-: standard input)\n"
         "  --autoplay               the built-in player plays whole desserts through real input, one fruit\n"
         "                           after another (with --headless no script is needed)\n"
         "  --desserts N             autoplay: quit after N (1 to 1000000) desserts; default endless\n"
         "  --first-fruit N          autoplay: the first dessert's fruit, 0 to 5 (default 0)\n"
         "  --autoplay-style aiming|child\n"
         "                           autoplay (and the driver's autoplay command): aiming (default) times its\n"
         "                           taps; child taps at a young child's pace, unaimed, sometimes beside\n"
         "  --record FILE            write a recording of the run (input, frame times, console) to FILE\n"
         "  --replay FILE            play the recording FILE back headless and compare it as it goes; the seed,\n"
         "                           screen, first scene and settings are the recording's\n"
         "  --network online|offline internet reachability as the game sees it\n"
         "  --scene NAME             start in scene NAME (no splash)\n"
         "  --lang CODE              texts in language CODE (en, ja, pt-BR: assets/strings/languages.json), or\n"
         "                           device: the device's; default the device's (headless: en)\n"
         "  --draw-every-frame       headless: draw every frame, not only for screenshots\n"
         "  --slow-raster MS         each picture takes MS (0 to 10000) milliseconds longer to make\n"
         "  --draw-changes           headless: draw only what changed since the last drawn frame, as a window does\n"
         "  --pick-undrawn           headless: a frame not drawn still picks its pictures, so they come and go as on a device\n"
         "  --slow-synth MS          the sound synthesiser waits MS (0 to 10000) milliseconds before each clip\n"
         "                           (tests: a headless run's output must not depend on it)\n"
         "  --help, -h               this text\n"
         "exit status: 0 done; 1 the game could not start or read its script or recording; 2 a bad command line;\n"
         "             3 the autoplay player got stuck; 4 a replay parted from its recording;\n"
         "             130 or 143 stopped by SIGINT or SIGTERM\n";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--software") {
      o.software = true;
    } else if (a == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--desserts") {
      if (!value(v)) return false;
      if (!wholeNumber(v, 1, 1000000, o.desserts)) {
        error = "--desserts takes a whole number from 1 to 1000000";
        return false;
      }
    } else if (a == "--first-fruit") {
      if (!value(v)) return false;
      if (!wholeNumber(v, 0, 5, o.firstFruit)) {
        error = "--first-fruit takes a fruit number from 0 to 5";
        return false;
      }
    } else if (a == "--autoplay-style") {
      if (!value(v)) return false;
      if (v == "aiming") o.autoplayStyle = AutoplayStyle::Aiming;
      else if (v == "child") o.autoplayStyle = AutoplayStyle::Child;
      else {
        error = "--autoplay-style takes aiming or child";
        return false;
      }
    } else if (a == "--draw-changes") {
      o.drawChanges = true;
    } else if (a == "--pick-undrawn") {
      o.pickUndrawn = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--lang") {
      if (!value(o.language)) return false;
    } else if (a == "--network") {
      if (!value(o.network)) return false;
      if (o.network != "online" && o.network != "offline") {
        error = "--network takes online or offline";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!wholeNumber<uint64_t>(v, 0, UINT64_MAX, o.seed)) {
        error = "--seed takes a whole number from 0 to 18446744073709551615";
        return false;
      }
    } else if (a == "--slow-synth") {
      if (!value(v)) return false;
      if (!wholeNumber(v, 0, 10000, o.slowSynthMs)) {
        error = "--slow-synth takes a whole number of milliseconds from 0 to 10000";
        return false;
      }
    } else if (a == "--slow-raster") {
      if (!value(v)) return false;
      if (!wholeNumber(v, 0, 10000, o.slowRasterMs)) {
        error = "--slow-raster takes a whole number of milliseconds from 0 to 10000";
        return false;
      }
    } else if (a == "--safe-area") {
      if (!value(v)) return false;
      if (!parseInsets(v, o.safeArea)) {
        error = "--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels, each 0 to 8192, e.g. 120,0,0,0";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (!parseSize(v, o.width, o.height)) {
        error = "--size takes WxH, each 64 to 8192, e.g. 540x960";
        return false;
      }
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (o.help) return true;
  if (!o.replay.empty()) {
    if (!o.script.empty() || !o.record.empty() || o.autoplay) {
      error = "--replay plays a recording alone: no --script, --record or --autoplay";
      return false;
    }
    o.headless = true;
    return true;
  }
  if (!o.script.empty() && !o.headless) {
    error = "--script needs --headless";
    return false;
  }
  if ((o.desserts || o.firstFruit) && !o.autoplay) {
    error = "--desserts and --first-fruit need --autoplay";
    return false;
  }
  if (o.autoplayStyle != AutoplayStyle::Aiming && !o.autoplay && o.script.empty()) {
    error = "--autoplay-style needs --autoplay or --script";
    return false;
  }
  if (o.headless && o.script.empty() && !o.autoplay) {
    error = "--headless needs --script FILE (or - for standard input) or --autoplay";
    return false;
  }
  // Reading a folder fails silently, as if it were an empty script.
  std::error_code ec;
  if (o.script != "-" && std::filesystem::is_directory(o.script, ec)) {
    error = "--script " + o.script + " is a folder, not a file";
    return false;
  }
  return true;
}

}  // namespace eng
