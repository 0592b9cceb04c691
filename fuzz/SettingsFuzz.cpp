// The settings file: its text taken as the start takes it; what was taken, saved by the store, must
// read back as the same values, so a file the game wrote is never one it refuses.
#include <cstdlib>

#include "FuzzTarget.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

RT_FUZZ_TARGET(settings) {
  static bool warned = false;
  static const bool quiet = (eng::setLogSink([](eng::LogLevel level, std::string_view) {
                               if (level != eng::LogLevel::Info) warned = true;
                             }),
                             true);
  (void)quiet;
  static const std::filesystem::path file = fuzz::scratchFolder("settings") / "settings.json";
  std::error_code ec;
  std::filesystem::remove(file, ec);
  eng::SettingsStore store(file);
  if (!store.readText(fuzz::text(data, size)).empty() || store.hasKey("fuzz.saved")) return 0;
  // A new key makes the store save everything it holds.
  store.setInt("fuzz.saved", 1);
  warned = false;
  const eng::SettingsStore again(file);
  if (warned || again.ints() != store.ints() || again.floats().size() != store.floats().size()) std::abort();
  for (const auto& [key, value] : store.floats())
    if (again.floats().at(key) != value) std::abort();
  return 0;
}
