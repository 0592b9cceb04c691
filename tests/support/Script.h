#pragma once
// Builds an automation script line by line and remembers each line's number.
#include <string>

namespace test {

class Script {
 public:
  Script() = default;
  /// A script that goes on after `linesBefore` lines already sent: its lines are numbered from there.
  explicit Script(int linesBefore) : lines_(linesBefore), before_(linesBefore) {}

  /// Adds a command; returns its line number (from 1).
  int add(const std::string& command) {
    text_ += command + "\n";
    return ++lines_;
  }
  const std::string& text() const { return text_; }
  /// The number of the last line added (counting the lines before, if any).
  int lines() const { return lines_; }
  /// How many lines this script added.
  int added() const { return lines_ - before_; }

 private:
  std::string text_;
  int lines_ = 0;
  int before_ = 0;
};

/// A script on the main menu of an installation whose privacy notice is accepted, past the splash.
inline Script AcceptedMenu() {
  Script s;
  s.add(R"({"cmd":"pref","set":"Privacy","int":1})");
  s.add(R"({"cmd":"load","scene":"MainMenu"})");
  s.add(R"({"cmd":"wait","seconds":1.6})");
  return s;
}

}  // namespace test
