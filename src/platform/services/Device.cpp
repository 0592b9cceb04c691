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

void Device::setSleepTimeoutNever() {
  log_.report("device", "sleepTimeout", {"never"});
  SDL_DisableScreenSaver();
}

void Device::setCursorVisible(bool visible) {
  log_.report("device", "cursorVisible", {visible ? "true" : "false"});
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace eng
