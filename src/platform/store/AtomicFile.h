#pragma once
// Writing a file so that a crash, a kill or a full disk at any moment leaves
// either the old file (or none) or the complete new one: the bytes go to a
// temporary name beside it (`<file>.tmp`, or the next free `<file>.tmp-N`),
// are flushed to the disk, and the temporary file is then renamed over it.
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace eng {

/// What failed and on which path, for a message that names the right file.
struct WriteFailure {
  std::error_code ec;
  std::filesystem::path path;
  explicit operator bool() const { return static_cast<bool>(ec); }
};

struct AtomicWriteOptions {
  /// False: a file already at the name is never replaced (the write fails with EEXIST).
  bool replace = true;
  /// Test seam: runs once the temporary file is complete and flushed, before it takes the name.
  std::function<void()> afterTempWritten;
};

/// Writes `bytes` to `file` atomically, creating its folder if needed.
WriteFailure writeAtomically(const std::filesystem::path& file, std::string_view bytes,
                             const AtomicWriteOptions& options = {});
/// Any thread: files in the data folder changed (written or removed). In a browser the folder is
/// copied to IndexedDB now, which is what makes it last; elsewhere the disk already has it.
void persistDataFolder();
/// The `n`-th temporary name a write of `file` may use (0: `<file>.tmp`).
std::filesystem::path atomicTempPath(const std::filesystem::path& file, int n);
/// Whether a file name is one of those temporary names (left by a write that never finished).
bool isAtomicTempName(const std::string& name);
/// How many temporary names a write tries before giving up.
constexpr int kAtomicTempNames = 8;

}  // namespace eng
