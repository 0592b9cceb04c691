#pragma once
// The arguments of one automation command, read and checked in one place so
// every malformed value gets the same kind of error naming the argument.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

#include "platform/core/Math.h"

namespace eng {

class GameObject;
class World;

/// Thrown by a command that cannot be carried out; becomes its one error answer.
struct CommandError {
  std::string message;
};

class CommandArgs {
 public:
  explicit CommandArgs(const nlohmann::json& command) : cmd_(command) {}

  /// Whether the argument is given at all.
  bool has(const char* name) const { return cmd_.contains(name); }
  /// A string argument.
  std::string text(const char* name) const;
  /// A finite number from lo to hi.
  double number(const char* name, double lo, double hi) const;
  /// The same, or `fallback` when the argument is absent.
  double number(const char* name, double lo, double hi, double fallback) const;
  /// A whole number from lo to hi (a fraction or a value past the range is refused, never wrapped).
  long long whole(const char* name, long long lo, long long hi) const;
  long long whole(const char* name, long long lo, long long hi, long long fallback) const;
  /// A true/false argument, or `fallback` when absent.
  bool flag(const char* name, bool fallback) const;
  /// An [x, y] argument of finite numbers.
  Vec2 point(const char* name) const;
  /// The object a path argument names (see ObjectPaths), looked up now.
  GameObject& object(const char* name, const World& world) const;

 private:
  const nlohmann::json& field(const char* name) const;

  const nlohmann::json& cmd_;
};

/// A command: reads its arguments, runs what frames it needs and returns its one reply.
using CommandHandler = std::function<nlohmann::json(const CommandArgs&)>;
using CommandTable = std::map<std::string, CommandHandler, std::less<>>;

/// A member function of `self` as a command.
template <class T>
CommandHandler commandOf(T* self, nlohmann::json (T::*fn)(const CommandArgs&)) {
  return [self, fn](const CommandArgs& a) { return (self->*fn)(a); };
}

}  // namespace eng
