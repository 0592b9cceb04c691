#include "platform/app/Options.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <variant>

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

// How an option's value is read.
enum class Kind {
  Switch,  // no value: the field becomes true
  Text,    // any value but an empty one
  Whole,   // a whole number from lo to hi
  Choice,  // one of the words of `value` ("a|b"): a text field takes the word, a style its place
  Size,    // WxH: width and height
  Insets,  // T,R,B,L: safeArea
};

using Field = std::variant<std::monostate, bool Options::*, std::string Options::*, int Options::*,
                           uint64_t Options::*, AutoplayStyle Options::*>;

struct Flag {
  std::string_view name;
  std::string_view alias;  // another name ("-h"), or none
  Kind kind;
  Field field;
  std::string_view value;  // the value's name in the usage text; a Choice's words
  uint64_t lo, hi;         // a Whole's range
  std::string_view help;   // the usage text's lines, '\n' between them
  std::string_view takes;  // what a bad value is told the option takes
};

// In the usage text's order.
constexpr Flag kFlags[] = {
    {"--size", "", Kind::Size, {}, "WxH", 0, 0,
     "window (headless: screen) in pixels, 64 to 8192 each; default 540x960", "WxH, each 64 to 8192, e.g. 540x960"},
    {"--safe-area", "", Kind::Insets, {}, "T,R,B,L", 0, 0,
     "the screen's cut-outs and rounded corners, pixels kept clear at the top,\n"
     "right, bottom and left edge (as a phone with a notch); default 0,0,0,0",
     "TOP,RIGHT,BOTTOM,LEFT in pixels, each 0 to 8192, e.g. 120,0,0,0"},
    {"--software", "", Kind::Switch, &Options::software, "", 0, 0, "software renderer in the window", ""},
    {"--seed", "", Kind::Whole, &Options::seed, "N", 0, UINT64_MAX,
     "random seed, 0 to 18446744073709551615; 0 (default): from the clock,\n1 headless",
     "a whole number from 0 to 18446744073709551615"},
    {"--data-dir", "", Kind::Text, &Options::dataDir, "DIR", 0, 0,
     "folder of settings.json and the sprite cache; default the per-user folder", ""},
    {"--headless", "", Kind::Switch, &Options::headless, "", 0, 0,
     "no window, on a virtual clock: with --script, or with --autoplay alone", ""},
    {"--script", "", Kind::Text, &Options::script, "FILE|-", 0, 0,
     "headless: carry out the automation commands in FILE (-: standard input)", ""},
    {"--autoplay", "", Kind::Switch, &Options::autoplay, "", 0, 0,
     "the built-in player plays whole desserts through real input, one fruit\n"
     "after another (with --headless no script is needed)",
     ""},
    {"--desserts", "", Kind::Whole, &Options::desserts, "N", 1, 1000000,
     "autoplay: quit after N (1 to 1000000) desserts; default endless", "a whole number from 1 to 1000000"},
    {"--first-fruit", "", Kind::Whole, &Options::firstFruit, "N", 0, 5,
     "autoplay: the first dessert's fruit, 0 to 5 (default 0)", "a fruit number from 0 to 5"},
    {"--autoplay-style", "", Kind::Choice, &Options::autoplayStyle, "aiming|child", 0, 0,
     "autoplay (and the driver's autoplay command): aiming (default) times its\n"
     "taps; child taps at a young child's pace, unaimed, sometimes beside",
     "aiming or child"},
    {"--record", "", Kind::Text, &Options::record, "FILE", 0, 0,
     "write a recording of the run (input, frame times, console) to FILE", ""},
    {"--replay", "", Kind::Text, &Options::replay, "FILE", 0, 0,
     "play the recording FILE back headless and compare it as it goes; the seed,\n"
     "screen, first scene and settings are the recording's",
     ""},
    {"--network", "", Kind::Choice, &Options::network, "online|offline", 0, 0,
     "internet reachability as the game sees it", "online or offline"},
    {"--scene", "", Kind::Text, &Options::scene, "NAME", 0, 0, "start in scene NAME (no splash)", ""},
    {"--lang", "", Kind::Text, &Options::language, "CODE", 0, 0,
     "texts in language CODE (en, ja, pt-BR: assets/strings/languages.json), or\n"
     "device: the device's; default the device's (headless: en)",
     ""},
    {"--draw-every-frame", "", Kind::Switch, &Options::drawEveryFrame, "", 0, 0,
     "headless: draw every frame, not only for screenshots", ""},
    {"--slow-raster", "", Kind::Whole, &Options::slowRasterMs, "MS", 0, 10000,
     "each picture takes MS (0 to 10000) milliseconds longer to make",
     "a whole number of milliseconds from 0 to 10000"},
    {"--draw-changes", "", Kind::Switch, &Options::drawChanges, "", 0, 0,
     "headless: draw only what changed since the last drawn frame, as a window does", ""},
    {"--pick-undrawn", "", Kind::Switch, &Options::pickUndrawn, "", 0, 0,
     "headless: a frame not drawn still picks its pictures, so they come and go as on a device", ""},
    {"--slow-synth", "", Kind::Whole, &Options::slowSynthMs, "MS", 0, 10000,
     "the sound synthesiser waits MS (0 to 10000) milliseconds before each clip\n"
     "(tests: a headless run's output must not depend on it)",
     "a whole number of milliseconds from 0 to 10000"},
    {"--help", "-h", Kind::Switch, &Options::help, "", 0, 0, "this text", ""},
};

constexpr std::string_view kExitStatuses =
    "exit status: 0 done; 1 the game could not start or read its script or recording; 2 a bad command line;\n"
    "             3 the autoplay player got stuck; 4 a replay parted from its recording;\n"
    "             130 or 143 stopped by SIGINT or SIGTERM\n";

// Where an option's help starts in the usage text.
constexpr size_t kHelpColumn = 27;

const Flag* findFlag(std::string_view arg) {
  for (const Flag& f : kFlags)
    if (arg == f.name || (!f.alias.empty() && arg == f.alias)) return &f;
  return nullptr;
}

// The place of `word` among a Choice's words, or -1.
int choiceIndex(std::string_view words, std::string_view word) {
  for (int i = 0;; ++i) {
    const size_t bar = words.find('|');
    if (words.substr(0, bar) == word) return i;
    if (bar == std::string_view::npos) return -1;
    words.remove_prefix(bar + 1);
  }
}

// Reads `text` into the option's field; false when it is not a value the option takes.
bool take(const Flag& f, const std::string& text, Options& o) {
  switch (f.kind) {
    case Kind::Switch: o.*std::get<bool Options::*>(f.field) = true; return true;
    case Kind::Text: o.*std::get<std::string Options::*>(f.field) = text; return true;
    case Kind::Whole:
      if (const auto* wide = std::get_if<uint64_t Options::*>(&f.field)) return wholeNumber(text, f.lo, f.hi, o.*(*wide));
      return wholeNumber(text, static_cast<int>(f.lo), static_cast<int>(f.hi), o.*std::get<int Options::*>(f.field));
    case Kind::Choice: {
      const int i = choiceIndex(f.value, text);
      if (i < 0) return false;
      if (const auto* style = std::get_if<AutoplayStyle Options::*>(&f.field))
        o.*(*style) = static_cast<AutoplayStyle>(i);
      else
        o.*std::get<std::string Options::*>(f.field) = text;
      return true;
    }
    case Kind::Size: return parseSize(text, o.width, o.height);
    case Kind::Insets: return parseInsets(text, o.safeArea);
  }
  return false;
}

// What the options say together: false with `error` set when they do not fit.
bool fitTogether(Options& o, bool fruitGiven, std::string& error) {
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
  if ((o.desserts || fruitGiven) && !o.autoplay) {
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

}  // namespace

std::string usageText() {
  std::string out = "usage: rolled-treats [OPTION]...\n";
  for (const Flag& f : kFlags) {
    std::string left = "  " + std::string(f.name);
    if (!f.alias.empty()) left += ", " + std::string(f.alias);
    if (!f.value.empty()) left += " " + std::string(f.value);
    // A long option has its help on the lines below it.
    out += left.size() < kHelpColumn ? left + std::string(kHelpColumn - left.size(), ' ')
                                     : left + "\n" + std::string(kHelpColumn, ' ');
    for (std::string_view help = f.help;;) {
      const size_t end = help.find('\n');
      out += std::string(help.substr(0, end)) + "\n";
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
      out += std::string(kHelpColumn, ' ');
    }
  }
  return out + std::string(kExitStatuses);
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  bool fruitGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const Flag* f = findFlag(a);
    if (!f) {
      error = "unknown option " + a;
      return false;
    }
    std::string value;
    if (f->kind != Kind::Switch) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = a + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    if (!take(*f, value, o)) {
      error = std::string(f->name) + " takes " + std::string(f->takes);
      return false;
    }
    fruitGiven = fruitGiven || f->name == "--first-fruit";
  }
  return fitTogether(o, fruitGiven, error);
}

}  // namespace eng
