#pragma once
// The digest of the screen as the current frame draws it: a recording's final screen, checked by
// its replay.
#include <string>

namespace eng {

class Engine;

class ScreenDigest {
 public:
  /// 16 hex digits, or "" where there is no screen to read.
  static std::string of(Engine& engine);
};

}  // namespace eng
