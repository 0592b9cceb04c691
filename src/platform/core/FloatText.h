#pragma once
// A float as the shortest decimal text that reads back as the same float ("0.1", not
// "0.100000001"), as std::to_chars writes it where the standard library has it.
#include <string>

namespace eng {

/// The shortest text that reads back (strtof) as exactly `v`.
std::string shortestFloatText(float v);

}  // namespace eng
