#include "platform/services/Device.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include "platform/core/Log.h"

namespace eng {
namespace {

// A network interface that is up, not the loopback, and has an address.
bool anyInterfaceUp() {
#ifdef __EMSCRIPTEN__
  // A page sees no interfaces: the browser says whether it is online.
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next)
    up = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up;
#endif
}

}  // namespace

void Device::vibrate() {
  log_.report("device", "vibrate");
  if (vibrator_) haptics_.pulse();
}

Reachability Device::reachability() const {
  if (forced_) return forcedReachable_ ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
  return anyInterfaceUp() ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
}

void Device::forceReachability(bool automatic, bool reachable) {
  forced_ = !automatic;
  forcedReachable_ = reachable;
}

void Device::openUrl(const std::string& url) {
  log_.report("device", "openUrl", {url});
  if (links_ && SDL_OpenURL(url.c_str()) != 0) logWarning("Could not open " + url + ": " + SDL_GetError());
}

void Device::quit() {
  log_.report("device", "quit");
  quit_ = true;
}

bool Device::canHandOver() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

void Device::handOver(const std::filesystem::path& file) {
  log_.report("device", "handOver", {file.filename().string()});
#ifdef __EMSCRIPTEN__
  // The browser saves a link's target to its downloads: the file's bytes, under its name.
  const int ok = EM_ASM_INT(
      {
        try {
          const path = UTF8ToString($0);
          const url = URL.createObjectURL(new Blob([FS.readFile(path)], {type : 'image/png'}));
          const a = document.createElement('a');
          a.href = url;
          a.download = path.split('/').pop();
          document.body.appendChild(a);
          a.click();
          a.remove();
          setTimeout(() => URL.revokeObjectURL(url), 60000);
          return 1;
        } catch (e) {
          return 0;
        }
      },
      file.c_str());
  if (!ok) logError("Could not hand over " + file.string() + ": it cannot be read");
#endif
}

void Device::setSleepTimeoutNever() {
  log_.report("device", "sleepTimeout", {"never"});
  SDL_DisableScreenSaver();
}

void Device::setCursorVisible(bool visible) {
  log_.report("device", "cursorVisible", {visible ? "true" : "false"});
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace eng
