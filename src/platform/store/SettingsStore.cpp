#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/core/Log.h"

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

fs::path tempPath(const fs::path& file) { return withSuffix(file, ".tmp"); }

std::error_code lastError() { return {errno, std::generic_category()}; }

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A crash at any point leaves either the old file or the complete new one.
std::error_code writeAtomically(const fs::path& file, std::string_view text) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return ec;
  const fs::path tmp = tempPath(file);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return lastError();
  if (!writeAll(fd, text) || ::fsync(fd) != 0) ec = lastError();
  if (::close(fd) != 0 && !ec) ec = lastError();
  if (!ec && ::rename(tmp.c_str(), file.c_str()) != 0) ec = lastError();
  if (ec) {
    ::unlink(tmp.c_str());
    return ec;
  }
  // Makes the rename itself durable; some file systems refuse fsync on a folder, which is harmless.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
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

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

int SettingsStore::getInt(const std::string& key) const {
  const auto it = ints_.find(key);
  return it == ints_.end() ? 0 : it->second;
}

float SettingsStore::getFloat(const std::string& key) const {
  const auto it = floats_.find(key);
  return it == floats_.end() ? 0.0f : it->second;
}

void SettingsStore::setInt(const std::string& key, int value) {
  if (const auto it = ints_.find(key); it != ints_.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    if (!acceptsNewKey(key, true)) return;
    ints_.emplace(key, value);
  }
  save();
}

void SettingsStore::setFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    logWarning("Settings: refusing a non-finite value for " + quoted(key) + " in " + file_.string());
    return;
  }
  if (const auto it = floats_.find(key); it != floats_.end()) {
    // Bitwise, so a change between 0.0f and -0.0f is kept too.
    if (std::bit_cast<std::uint32_t>(it->second) == std::bit_cast<std::uint32_t>(value)) return;
    it->second = value;
  } else {
    if (!acceptsNewKey(key, false)) return;
    floats_.emplace(key, value);
  }
  save();
}

bool SettingsStore::hasKey(const std::string& key) const { return ints_.count(key) != 0 || floats_.count(key) != 0; }

void SettingsStore::flush() {
  if (writeFailing_) save();
}

const std::filesystem::path& SettingsStore::path() const { return file_; }

void SettingsStore::load() {
  std::error_code ec;
  // Left by a write that was interrupted before its rename; the real file is still whole.
  fs::remove(tempPath(file_), ec);
  const fs::file_status status = fs::status(file_, ec);
  if (status.type() == fs::file_type::not_found) return;
  std::ifstream in(file_, std::ios::binary);
  if (ec || status.type() != fs::file_type::regular || !in) {
    logWarning("Settings: cannot read " + file_.string() + "; starting with defaults");
    return;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return moveAside("not valid JSON");
  if (!doc.is_object()) return moveAside("not a JSON object");
  for (const char* section : {"ints", "floats"}) {
    if (doc.contains(section) && !doc.at(section).is_object()) return moveAside(quoted(section) + " is not an object");
  }
  if (doc.contains("version") && !doc.at("version").is_number_integer()) return moveAside("\"version\" is not a whole number");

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
}

void SettingsStore::moveAside(const std::string& reason) {
  std::error_code ec;
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = withSuffix(file_, ".corrupt-" + std::to_string(n));
    if (!fs::exists(fs::symlink_status(aside, ec))) break;
  }
  fs::rename(file_, aside, ec);
  const std::string what = "Settings: " + file_.string() + " is damaged (" + reason + ")";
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

void SettingsStore::save() {
  json ints = json::object();
  for (const auto& [key, value] : ints_) ints[key] = value;
  json floats = json::object();
  // Doubles print with enough digits to come back as exactly the same float.
  for (const auto& [key, value] : floats_) floats[key] = static_cast<double>(value);
  const json doc = {{"version", kFileVersion}, {"ints", std::move(ints)}, {"floats", std::move(floats)}};
  const std::error_code ec = writeAtomically(file_, doc.dump(2) + "\n");
  if (ec && !writeFailing_) {
    logWarning("Settings: could not save " + file_.string() + " (" + ec.message() +
               "); changes are kept in memory until a later save works");
  }
  writeFailing_ = static_cast<bool>(ec);
}

}  // namespace eng
