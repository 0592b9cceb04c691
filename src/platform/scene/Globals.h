#pragma once
// Named values that outlive a scene (the game's class-wide state), readable
// and settable by name for the automation driver and tests.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Globals {
 public:
  using Value = std::variant<int, float, bool, std::string>;
  struct Accessor {
    std::function<Value()> get;
    /// Returns false when the value has the wrong type.
    std::function<bool(const Value&)> set;
  };

  static bool add(std::string name, Accessor accessor);
  static bool addInt(std::string name, std::function<int&()> ref);
  static bool addFloat(std::string name, std::function<float&()> ref);
  static bool addBool(std::string name, std::function<bool&()> ref);
  static bool addString(std::string name, std::function<std::string&()> ref);
  static bool get(const std::string& name, Value& out);
  /// False for an unknown name or a value of the wrong type.
  static bool set(const std::string& name, const Value& value);
};

}  // namespace eng
