#pragma once
// One fuzz target: a function that takes any bytes and must neither crash, hang nor grow memory
// without bound. Built alone with libFuzzer (RT_FUZZ), it is the fuzzer's entry point; built into
// the tests (RT_FUZZ_REPLAY), it is one of the named targets whose saved inputs the tests replay.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"

#ifdef RT_FUZZ_REPLAY
namespace fuzz {
using Target = int (*)(const uint8_t* data, size_t size);
/// Adds a target under its name (the folder of its inputs in tests/fuzz/); true.
bool addTarget(const char* name, Target target);
/// The target of that name, or null.
Target target(const std::string& name);
}  // namespace fuzz
#define RT_FUZZ_TARGET(name)                                                              \
  static int name##Input(const uint8_t* data, size_t size);                              \
  [[maybe_unused]] static const bool name##Added = fuzz::addTarget(#name, &name##Input); \
  static int name##Input(const uint8_t* data, size_t size)
#else
#define RT_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#endif

namespace fuzz {
/// The input as text.
inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

/// Points the game at the build's staged assets (RT_FUZZ_ASSETS), unless RT_ASSETS names others: a
/// fuzz program does not sit beside them as the game does.
inline void shippedAssets() { setenv("RT_ASSETS", RT_FUZZ_ASSETS, 0); }

/// Drops every console line from now on: a hostile file makes thousands, and printing them is most of the time.
inline void quietConsole() {
  static const bool once = (eng::setLogSink([](eng::LogLevel, std::string_view) {}), true);
  (void)once;
}

/// A fresh folder of this process for a target's files, in memory where there is such a place (a
/// save's fsync costs nothing there); removed at exit.
inline std::filesystem::path scratchFolder(const std::string& what) {
  static std::vector<std::filesystem::path> made;
  if (made.empty())
    std::atexit([] {
      std::error_code ec;
      for (const auto& folder : made) std::filesystem::remove_all(folder, ec);
    });
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                   : std::filesystem::temp_directory_path();
  made.push_back(base / ("rt-fuzz-" + what + "-" + std::to_string(getpid())));
  std::filesystem::create_directories(made.back(), ec);
  return made.back();
}
}  // namespace fuzz
