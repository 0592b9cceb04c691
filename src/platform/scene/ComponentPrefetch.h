#pragma once
// What a component type has made ahead of its scene, while the scene before it still plays (a
// particle effect's pictures): a hook per type, given the component's fields as its scene file
// writes them. The scene manager knows only these hooks, not the components behind them.
#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace eng {

class Engine;

class ComponentPrefetch {
 public:
  /// Starts making what a component with these fields will show; never says anything of bad fields
  /// (the component's own load does).
  using Hook = void (*)(Engine& engine, const nlohmann::json& fields);
  /// Gives the type named `type` its hook; a second one replaces the first.
  static bool add(std::string_view type, Hook hook);
  /// The type's hook, or null.
  static Hook of(std::string_view type);
};

/// In a component's .cpp, after `hook` is defined: the hook of the component's type.
#define RT_REGISTER_PREFETCH(Class, hook)                                                                   \
  namespace {                                                                                               \
  [[maybe_unused]] const bool prefetchRegistered_##Class = ::eng::ComponentPrefetch::add(Class::kType, hook); \
  }

}  // namespace eng
