// Recordings (--replay FILE): every line read and checked, as before a replay starts.
#include <sstream>

#include "FuzzTarget.h"
#include "platform/replay/ReplayFile.h"

RT_FUZZ_TARGET(recording) {
  std::istringstream in(fuzz::text(data, size));
  eng::ReplayFile file;
  std::string error;
  file.read(in, "fuzz.jsonl", error);
  return 0;
}
