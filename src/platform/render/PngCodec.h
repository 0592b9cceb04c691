#pragma once
// PNG bytes to and from pictures in memory. Both are safe on any thread.
#include <string>

#include "platform/render/Image.h"

namespace eng {

/// The picture as PNG bytes; empty when it cannot be encoded.
std::string encodePng(const Image& image);
/// The picture held in PNG bytes; false (and `out` empty) when they are not a whole, readable PNG.
bool decodePng(const std::string& bytes, Image& out);

}  // namespace eng
