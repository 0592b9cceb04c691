#pragma once
// Player settings and progress that must survive the app being killed at any
// moment: every change is written straight away through `<file>.tmp` (or the
// next free `<file>.tmp-N`) and a rename, so the file on disk is always either
// the old or the new version. Whatever cannot be read as settings (damaged,
// unreadable, not a regular file, far too large) is moved aside to `<file>.corrupt-N`.
// Every call is locked: the app's background handler may flush from another thread.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace eng {

class SettingsStore {
 public:
  /// Opens (or creates on first write) the store kept in `file`.
  explicit SettingsStore(std::filesystem::path file);
  /// The stored int, or 0 when the key was never set as an int.
  int getInt(const std::string& key) const;
  /// The stored float, or 0.0f when the key was never set as a float.
  float getFloat(const std::string& key) const;
  /// Stores the value and rewrites the file when it changed. A value that would make the file larger
  /// than its reader takes (a huge key) is refused with a warning, and the store stays as it was.
  void setInt(const std::string& key, int value);
  /// The same; NaN and infinity are refused too.
  void setFloat(const std::string& key, float value);
  /// True when the key holds a value of either type.
  bool hasKey(const std::string& key) const;
  /// Writes the file again if the last write failed (called when the app goes to the background, from
  /// whichever thread the system tells it on).
  void flush();
  /// Every stored value of each type (a recording keeps them).
  const std::map<std::string, int>& ints() const { return ints_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  /// The file the store lives in.
  const std::filesystem::path& path() const;
  /// Takes the values of a settings file's text, as the start reads them (the file itself is read
  /// and moved aside by the store); why the text is no settings file, or "".
  std::string readText(const std::string& text);

 private:
  void load();
  void moveAside(const std::string& problem);
  bool acceptsNewKey(const std::string& key, bool asInt) const;
  /// Writes the file; false, writing nothing, when it would be larger than the reader takes.
  bool save();
  /// Stores the value and saves; a value save() refuses is taken back, with a warning.
  template <class T>
  void keep(std::map<std::string, T>& values, const std::string& key, T value);

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  // True from a failed write until the next successful one: one warning per streak.
  bool writeFailing_ = false;
};

}  // namespace eng
