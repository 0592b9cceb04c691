#include "platform/app/Options.h"

#include <cstdlib>
#include <cstring>

namespace eng {

const char* usageText() {
  return "usage: rolled-treats [--size WxH] [--software] [--seed N] [--data-dir DIR]\n"
         "                     [--headless --script FILE|-] [--network online|offline] [--scene NAME]\n"
         "                     [--draw-every-frame]\n";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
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
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--network") {
      if (!value(o.network)) return false;
      if (o.network != "online" && o.network != "offline") {
        error = "--network takes online or offline";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      o.seed = std::strtoull(v.c_str(), &end, 10);
      if (*end || v.empty()) {
        error = "--seed takes a whole number";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      int w = 0, h = 0;
      char x = 0;
      if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
          w > 8192 || h > 8192) {
        error = "--size takes WxH, e.g. 540x960";
        return false;
      }
      o.width = w;
      o.height = h;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (!o.script.empty() && !o.headless) {
    error = "--script needs --headless";
    return false;
  }
  return true;
}

}  // namespace eng
