#pragma once
// Paths the automation driver gives objects: names from a root joined by '/',
// with "[N]" (N counting from 0 among the siblings of that name) after a name
// that repeats among its siblings, so every object has a path of its own.
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class World;

class ObjectPaths {
 public:
  /// A path that finds this object and no other.
  static std::string unique(const GameObject& object);
  /// The object a path names: a bare name or plain path as World::find reads it, else the
  /// path read with "[N]" suffixes; null when nothing matches.
  static GameObject* resolve(const World& world, std::string_view path);
};

}  // namespace eng
