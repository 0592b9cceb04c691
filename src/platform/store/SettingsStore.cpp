#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/AtomicFile.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFileVersion = 1;

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

// A real settings file is a few hundred bytes; anything this large is not one.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

std::error_code lastError() { return {errno, std::generic_category()}; }

std::string cannotRead(const std::error_code& ec) { return "cannot be read (" + ec.message() + ")"; }

// The bytes of a regular file of at most kMaxFileBytes. Nothing when it is not
// there, or nothing with `problem` set when it is there but no settings file can
// be read from it. Never blocks: a FIFO or device that takes the name's place is
// refused before any read.
std::optional<std::string> readSmallFile(const fs::path& file, std::string& problem) {
  const auto unreadable = [&problem] { problem = cannotRead(lastError()); };
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) unreadable();
    return std::nullopt;
  }
  struct stat st {};
  std::optional<std::string> text;
  if (::fstat(fd, &st) != 0) {
    unreadable();
  } else if (!S_ISREG(st.st_mode)) {
    problem = "is not a regular file";
  } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
    problem = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
  } else {
    text.emplace();
    char buf[16384];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        unreadable();
        text.reset();
        break;
      }
      if (n == 0) break;
      text->append(buf, static_cast<size_t>(n));
      // The file may grow while it is read.
      if (text->size() > kMaxFileBytes) {
        text.reset();
        problem = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        break;
      }
    }
  }
  ::close(fd);
  return text;
}

std::optional<int> asInt(const json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
  } else if (v.is_number_integer()) {
    const auto s = v.get<std::int64_t>();
    if (s >= INT_MIN && s <= INT_MAX) return static_cast<int>(s);
  }
  return std::nullopt;
}

std::optional<float> asFloat(const json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!(std::fabs(d) <= FLT_MAX)) return std::nullopt;
  return static_cast<float>(d);
}

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// A key as a warning names it: a long one by its start and its length.
std::string shortKey(const std::string& key) {
  constexpr size_t kShown = 40;
  if (key.size() <= kShown) return quoted(key);
  return quoted(key.substr(0, kShown) + "...") + " (" + std::to_string(key.size()) + " bytes)";
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

int SettingsStore::getInt(const std::string& key) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto it = ints_.find(key);
  return it == ints_.end() ? 0 : it->second;
}

float SettingsStore::getFloat(const std::string& key) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto it = floats_.find(key);
  return it == floats_.end() ? 0.0f : it->second;
}

void SettingsStore::setInt(const std::string& key, int value) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto it = ints_.find(key);
  if (it != ints_.end() ? it->second == value : !acceptsNewKey(key, true)) return;
  keep(ints_, key, value);
}

void SettingsStore::setFloat(const std::string& key, float value) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!std::isfinite(value)) {
    logWarning("Settings: refusing a non-finite value for " + quoted(key) + " in " + file_.string());
    return;
  }
  const auto it = floats_.find(key);
  // Bitwise, so a change between 0.0f and -0.0f is kept too (memcmp: older libc++ has no bit_cast).
  if (it != floats_.end() ? std::memcmp(&it->second, &value, sizeof value) == 0 : !acceptsNewKey(key, false))
    return;
  keep(floats_, key, value);
}

template <class T>
void SettingsStore::keep(std::map<std::string, T>& values, const std::string& key, T value) {
  const auto it = values.find(key);
  const std::optional<T> before = it != values.end() ? std::optional<T>(it->second) : std::nullopt;
  values[key] = value;
  if (save()) return;
  if (before) values[key] = *before;
  else values.erase(key);
  logWarning("Settings: refusing " + shortKey(key) + ": it would grow " + file_.string() + " past " +
             std::to_string(kMaxFileBytes) + " bytes, which no settings file is");
}

bool SettingsStore::hasKey(const std::string& key) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ints_.count(key) != 0 || floats_.count(key) != 0;
}

void SettingsStore::flush() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (writeFailing_) save();
}

const std::filesystem::path& SettingsStore::path() const { return file_; }

void SettingsStore::load() {
  std::error_code ec;
  // Left by a write that was interrupted before its rename; the real file is still whole.
  for (int n = 0; n < kAtomicTempNames; ++n) {
    const fs::path tmp = atomicTempPath(file_, n);
    if (fs::is_regular_file(fs::symlink_status(tmp, ec))) fs::remove(tmp, ec);
  }
  const fs::file_status status = fs::status(file_, ec);
  if (status.type() == fs::file_type::not_found) return;
  // Whatever else holds the name is kept, out of the way of the next save.
  if (!ec && status.type() != fs::file_type::regular) return moveAside("is not a regular file");
  // A file that cannot be read is moved aside too: the next save would otherwise replace it.
  std::string problem = ec ? cannotRead(ec) : "";
  const std::optional<std::string> text = ec ? std::nullopt : readSmallFile(file_, problem);
  if (!problem.empty()) return moveAside(problem);
  if (!text) return;  // gone since it was looked at
  if (const std::string why = readText(*text); !why.empty()) moveAside("is damaged (" + why + ")");
}

std::string SettingsStore::readText(const std::string& text) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "not valid JSON";
  if (!doc.is_object()) return "not a JSON object";
  for (const char* section : {"ints", "floats"}) {
    if (doc.contains(section) && !doc.at(section).is_object()) return quoted(section) + " is not an object";
  }
  if (doc.contains("version") && !doc.at("version").is_number_integer()) return "\"version\" is not a whole number";

  const auto skip = [this](const std::string& key, const char* why) {
    logWarning("Settings: skipping " + quoted(key) + " in " + file_.string() + ": " + why);
  };
  if (doc.contains("ints")) {
    for (const auto& [key, value] : doc.at("ints").items()) {
      if (const auto v = asInt(value)) ints_.emplace(key, *v);
      else skip(key, "not a whole number in int range");
    }
  }
  if (doc.contains("floats")) {
    for (const auto& [key, value] : doc.at("floats").items()) {
      if (ints_.count(key) != 0) skip(key, "already stored as an int");
      else if (const auto v = asFloat(value)) floats_.emplace(key, *v);
      else skip(key, "not a number in float range");
    }
  }
  return "";
}

void SettingsStore::moveAside(const std::string& problem) {
  std::error_code ec;
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = withSuffix(file_, ".corrupt-" + std::to_string(n));
    if (!fs::exists(fs::symlink_status(aside, ec))) break;
  }
  fs::rename(file_, aside, ec);
  const std::string what = "Settings: " + file_.string() + " " + problem;
  if (ec) {
    logWarning(what + " and could not be moved to " + aside.string() + " (" + ec.message() + "); starting with defaults");
  } else {
    logWarning(what + "; moved it to " + aside.string() + " and starting with defaults");
  }
}

bool SettingsStore::acceptsNewKey(const std::string& key, bool asInt) const {
  if (asInt ? floats_.count(key) != 0 : ints_.count(key) != 0) {
    logWarning("Settings: " + quoted(key) + " in " + file_.string() + " holds " + (asInt ? "a float" : "an int") +
               "; ignoring the new value");
    return false;
  }
  try {
    (void)json(key).dump();
  } catch (const json::exception&) {
    logWarning("Settings: refusing key " + quoted(key) + " for " + file_.string() + ": not valid UTF-8");
    return false;
  }
  return true;
}

bool SettingsStore::save() {
  json ints = json::object();
  for (const auto& [key, value] : ints_) ints[key] = value;
  json floats = json::object();
  // Doubles print with enough digits to come back as exactly the same float.
  for (const auto& [key, value] : floats_) floats[key] = static_cast<double>(value);
  const json doc = {{"version", kFileVersion}, {"ints", std::move(ints)}, {"floats", std::move(floats)}};
  const std::string text = doc.dump(2) + "\n";
  // A file the next start would refuse (and move aside, every setting with it) is never written.
  if (text.size() > kMaxFileBytes) return false;
  const WriteFailure failure = writeAtomically(file_, text);
  if (failure && !writeFailing_) {
    const std::string where = failure.path == file_ ? "" : failure.path.string() + ": ";
    logWarning("Settings: could not save " + file_.string() + " (" + where + failure.ec.message() +
               "); changes are kept in memory until a later save works");
  }
  writeFailing_ = static_cast<bool>(failure);
  return true;
}

}  // namespace eng
