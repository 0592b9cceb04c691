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

}  // namespace test
