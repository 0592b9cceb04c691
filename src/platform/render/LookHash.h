#pragma once
// The hash a drawn thing's look is folded into (FNV-1a): a frame whose looks are the same
// as the last one's draws the same pixels.
#include <cstddef>
#include <cstdint>

namespace eng {

constexpr uint64_t kLookStart = 1469598103934665603ull;

inline uint64_t mixLook(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
template <typename T>
uint64_t mixLook(uint64_t h, const T& v) {
  return mixLook(h, &v, sizeof v);
}

}  // namespace eng
