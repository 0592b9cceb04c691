#pragma once
// Whole files as bytes, for tests that plant or inspect what the game keeps on disk.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test {

/// Every byte of the file ("" when it cannot be opened).
inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Replaces the file's content with `bytes`.
inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace test
