#include "platform/scene/ComponentRegistry.h"

#include <map>

namespace eng {
namespace {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& table() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> t;
  return t;
}

}  // namespace

bool ComponentRegistry::add(std::string_view name, Factory factory) {
  table()[std::string(name)] = std::move(factory);
  return true;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : it->second();
}

bool ComponentRegistry::has(std::string_view name) { return table().find(name) != table().end(); }

}  // namespace eng
