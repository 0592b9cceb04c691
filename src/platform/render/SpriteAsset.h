#pragma once
// A sprite as the game knows it: a resource path and a natural size. The
// rasterised pictures behind it are the sprite cache's business.
#include <string>

#include "platform/core/Math.h"

namespace eng {

struct SpriteAsset {
  std::string path;     // "MainMenu/Bg", without extension
  Vec2 size{1.0f, 1.0f};  // natural size in world units (SVG pixels / 100)
  bool valid = false;   // false when the file is missing or unreadable
};

}  // namespace eng
