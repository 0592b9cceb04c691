#include "platform/app/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace eng {
namespace {

volatile std::sig_atomic_t caughtSignal = 0;
int devNull = -1;

void onStop(int sig) {
  const int savedErrno = errno;
  caughtSignal = sig;
  // A script read from standard input would wait on for its next line: it ends here instead.
  if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
  errno = savedErrno;
}

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void StopSignals::install() {
  devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked read returns at once. The handler is used once.
  action.sa_flags = SA_RESETHAND;
  for (const int sig : {SIGINT, SIGTERM}) {
    // A signal ignored by whoever started the game (nohup, a background job) stays ignored.
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) sigaction(sig, &action, nullptr);
  }
  const sigset_t set = stopSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void StopSignals::listen() {
  const sigset_t set = stopSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int StopSignals::caught() { return caughtSignal; }

}  // namespace eng
