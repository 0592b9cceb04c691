#pragma once
// Maps the type names used in scene files to component classes. Adding a
// component type is one RT_REGISTER_COMPONENT line in its .cpp file.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace eng {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  /// Registers a type; a second registration of a name replaces the first.
  static bool add(std::string_view name, Factory factory);
  /// A new component of the named type, or null for an unknown name.
  static std::unique_ptr<Component> create(std::string_view name);
  static bool has(std::string_view name);
};

#define RT_REGISTER_COMPONENT(Class)                                                                          \
  namespace {                                                                                                 \
  [[maybe_unused]] const bool registered_##Class =                                                            \
      ::eng::ComponentRegistry::add(Class::kType, [] { return std::unique_ptr<::eng::Component>(new Class); }); \
  }

}  // namespace eng
