#include "platform/core/Fault.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace eng {

bool faultsAbort() {
#ifdef RT_FAULTS_ABORT
  return true;
#else
  return false;
#endif
}

void fault(std::string_view what) {
  const std::string line = "Fault: " + std::string(what);
  logError(line);
  if (!faultsAbort()) return;
  // Whatever the sink keeps dies with the process: the cause goes to stderr as well.
  std::fprintf(stderr, "%s\n", line.c_str());
  std::abort();
}

}  // namespace eng
