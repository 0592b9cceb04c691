#pragma once
// PNG bytes to and from pictures in memory. Both are safe on any thread.
#include <string>

#include "platform/render/Image.h"

namespace eng {

/// The longest side of a picture decodePng reads: a larger one is refused before any pixel is
/// unpacked (a small file may declare a picture of gigabytes).
constexpr int kMaxPngSide = 4096;

/// The picture as PNG bytes; empty when it cannot be encoded.
std::string encodePng(const Image& image);
/// The width and height a PNG's header (its IHDR chunk) declares; false when the bytes do not
/// begin as a PNG does.
bool pngSize(const std::string& bytes, int& width, int& height);
/// The picture held in PNG bytes; false (and `out` empty) when they are not a whole, readable PNG
/// of at most kMaxPngSide pixels a side.
bool decodePng(const std::string& bytes, Image& out);

}  // namespace eng
