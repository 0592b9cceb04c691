#pragma once
// The canvas's scalar colour helpers, with the exact rounding the painted results depend on.
#include <cstdint>

#include "canvas/PaintTypes.h"

namespace game {

/// value1 + amount * (value2 - value1) in single precision, truncated, low 8 bits kept.
std::uint8_t byteLerp(std::uint8_t value1, std::uint8_t value2, float amount);

/// True when a's R, G and B equal r, g and b; alpha is ignored.
bool isSameColor(Rgba8 a, std::uint8_t r, std::uint8_t g, std::uint8_t b);

/// Truncates toward zero; NaN gives 0 and values beyond the int range clamp to it.
int truncToInt(float v);

}  // namespace game
