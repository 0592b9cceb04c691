#include "platform/scene/Globals.h"

#include <map>

namespace eng {
namespace {

std::map<std::string, Globals::Accessor>& table() {
  static std::map<std::string, Globals::Accessor> t;
  return t;
}

template <class T>
Globals::Accessor refAccessor(std::function<T&()> ref) {
  return {[ref] { return Globals::Value(ref()); },
          [ref](const Globals::Value& v) {
            if (const T* p = std::get_if<T>(&v)) {
              ref() = *p;
              return true;
            }
            if constexpr (std::is_same_v<T, float>)
              if (const int* i = std::get_if<int>(&v)) {
                ref() = static_cast<float>(*i);
                return true;
              }
            return false;
          }};
}

}  // namespace

bool Globals::add(std::string name, Accessor accessor) {
  table()[std::move(name)] = std::move(accessor);
  return true;
}

bool Globals::addInt(std::string name, std::function<int&()> ref) { return add(std::move(name), refAccessor<int>(ref)); }
bool Globals::addFloat(std::string name, std::function<float&()> ref) { return add(std::move(name), refAccessor<float>(ref)); }
bool Globals::addBool(std::string name, std::function<bool&()> ref) { return add(std::move(name), refAccessor<bool>(ref)); }
bool Globals::addString(std::string name, std::function<std::string&()> ref) {
  return add(std::move(name), refAccessor<std::string>(ref));
}

bool Globals::get(const std::string& name, Value& out) {
  auto it = table().find(name);
  if (it == table().end()) return false;
  out = it->second.get();
  return true;
}

bool Globals::set(const std::string& name, const Value& value) {
  auto it = table().find(name);
  return it != table().end() && it->second.set(value);
}

}  // namespace eng
