#pragma once
// Builds an automation script line by line and remembers each line's number.
#include <string>

namespace test {

class Script {
 public:
  /// Adds a command; returns its line number (from 1).
  int add(const std::string& command) {
    text_ += command + "\n";
    return ++lines_;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  int lines_ = 0;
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
