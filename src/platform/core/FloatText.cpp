#include "platform/core/FloatText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace eng {

std::string shortestFloatText(float v) {
  char buf[32];
// libc++ has floating-point to_chars from its version 14 on without announcing it.
#if defined(__cpp_lib_to_chars) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 14000)
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#else
  // An older libc++ (Emscripten's 13) has none: the fewest significant digits
  // that read back exactly are the same shortest text, each rounded correctly by printf.
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) return buf;
  }
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
#endif
}

}  // namespace eng
