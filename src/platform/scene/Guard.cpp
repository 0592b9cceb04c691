#include "platform/scene/Guard.h"

#include <algorithm>

namespace eng {

bool Guard::alive() const {
  return std::all_of(deps_.begin(), deps_.end(), [](const Dep& d) {
    const GameObject* o = resolveObject(d.object);
    if (!o) return false;
    if (d.present && !d.present(*o)) return false;
    if (d.component == 0) return true;
    const auto& cs = o->components();
    return std::any_of(cs.begin(), cs.end(), [&](const auto& c) { return c->serial() == d.component && !c->removed(); });
  });
}

}  // namespace eng
