#include "platform/scene/ComponentPrefetch.h"

#include <map>
#include <string>

namespace eng {
namespace {

std::map<std::string, ComponentPrefetch::Hook, std::less<>>& table() {
  static std::map<std::string, ComponentPrefetch::Hook, std::less<>> t;
  return t;
}

}  // namespace

bool ComponentPrefetch::add(std::string_view type, Hook hook) {
  table()[std::string(type)] = hook;
  return true;
}

ComponentPrefetch::Hook ComponentPrefetch::of(std::string_view type) {
  const auto it = table().find(type);
  return it == table().end() ? nullptr : it->second;
}

}  // namespace eng
