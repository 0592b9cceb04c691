#include "platform/scene/Guard.h"

#include <algorithm>

namespace eng {

size_t Guard::firstGone() const {
  const auto there = [](const Dep& d) {
    const GameObject* o = resolveObject(d.object);
    if (!o) return false;
    if (d.present && !d.present(*o)) return false;
    if (d.component == 0) return true;
    const auto& cs = o->components();
    return std::any_of(cs.begin(), cs.end(), [&](const auto& c) { return c->serial() == d.component && !c->removed(); });
  };
  const auto it = std::find_if_not(deps_.begin(), deps_.end(), there);
  return it == deps_.end() ? npos : static_cast<size_t>(it - deps_.begin());
}

}  // namespace eng
