#include "platform/replay/ScreenDigest.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/replay/RecordingFormat.h"

namespace eng {

std::string ScreenDigest::of(Engine& engine) {
  const Vec2 size = engine.screenSize();
  std::vector<uint8_t> rgba;
  if (!engine.captureScreen ||
      !engine.captureScreen(0, 0, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)), rgba))
    return "";
  const std::string_view bytes(reinterpret_cast<const char*>(rgba.data()), rgba.size());
  return RecordingFormat::hex(RecordingFormat::digest(RecordingFormat::kDigestStart, bytes));
}

}  // namespace eng
