#pragma once
// Reads an image resource into a CPU-readable texture (row 0 at the image's bottom edge).
#include <memory>
#include <string>

#include "platform/render/PixelTexture.h"

namespace eng {

/// The image at an asset path, or null (with no console line; callers name the file).
std::shared_ptr<PixelTexture> loadPixelTexture(const std::string& assetPath);

}  // namespace eng
