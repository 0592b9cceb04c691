#pragma once
// FNV-1a, 64 bits: a quick hash of bytes for cache keys, frame looks and replay digests (not for
// anything an attacker chooses to collide).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace eng {

/// The standard 64-bit offset basis: where every hash starts.
inline constexpr uint64_t kFnv1aBasis = 14695981039346656037ull;

/// FNV-1a continued from `h` over the `n` bytes at `data`.
inline uint64_t fnv1a(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

/// FNV-1a continued from `h` over the bytes of a text.
inline uint64_t fnv1a(uint64_t h, std::string_view bytes) { return fnv1a(h, bytes.data(), bytes.size()); }

/// FNV-1a continued from `h` over a plain value's bytes (for a pointer, its own value).
template <class T>
  requires std::is_trivially_copyable_v<T>
uint64_t fnv1a(uint64_t h, const T& value) {
  return fnv1a(h, &value, sizeof value);
}

}  // namespace eng
