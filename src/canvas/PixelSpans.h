#pragma once
// Row operations over runs of RGBA pixels, four pixels per vector step. Each returns how the
// number of fully transparent pixels changed, so coverage can be kept without a recount.
#include <cstddef>
#include <cstdint>

namespace game {

/// Sets the alpha byte of n pixels to `alpha`; returns the change in transparent pixels.
int spanSetAlpha(std::uint8_t* px, int n, std::uint8_t alpha);

/// Copies the alpha byte of n pixels from `src`; returns the change in transparent pixels.
int spanCopyAlpha(std::uint8_t* px, const std::uint8_t* src, int n);

/// Copies all four bytes of n pixels from `src`; returns the change in transparent pixels.
int spanCopyPixels(std::uint8_t* px, const std::uint8_t* src, int n);

/// Number of pixels whose alpha byte is 0 in a buffer of `bytes` bytes (trailing partial pixel ignored).
std::int64_t countTransparent(const std::uint8_t* px, std::size_t bytes);

}  // namespace game
