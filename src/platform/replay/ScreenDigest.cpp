#include "platform/replay/ScreenDigest.h"

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Fnv1a.h"
#include "platform/replay/RecordingFormat.h"

namespace eng {

std::string ScreenDigest::of(Engine& engine) {
  const Vec2 size = engine.screenSize();
  std::vector<uint8_t> rgba;
  if (!engine.captureScreen ||
      !engine.captureScreen(0, 0, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)), rgba))
    return "";
  return RecordingFormat::hex(fnv1a(kFnv1aBasis, rgba.data(), rgba.size()));
}

}  // namespace eng
