#pragma once
// Conversions from JSON values to engine values, strict about types: a
// wrong type is reported, never guessed. Engine-internal.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Math.h"

namespace eng::json_values {

bool toFloat(const nlohmann::json& j, float& out);
bool toInt(const nlohmann::json& j, int& out);
bool toBool(const nlohmann::json& j, bool& out);
bool toString(const nlohmann::json& j, std::string& out);
/// [x, y]; a single number means (n, n).
bool toVec2(const nlohmann::json& j, Vec2& out);
/// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
bool toColor(const nlohmann::json& j, Color& out);
/// JSON text whose arrays and objects nest at most `mostDepth` deep (every copy and print of a value
/// recurses through its depth, so a deeper one would overflow the stack); discarded when the text is
/// not JSON or nests deeper, `tooDeep` telling which.
nlohmann::json parseNested(const std::string& text, int mostDepth, bool& tooDeep);

}  // namespace eng::json_values
