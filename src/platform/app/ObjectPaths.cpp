#include "platform/app/ObjectPaths.h"

#include <charconv>
#include <vector>

#include "platform/scene/World.h"

namespace eng {

namespace {

const std::vector<GameObject*>& siblingsOf(const GameObject& o) {
  return o.parent() ? o.parent()->children() : o.world().roots();
}

// "Name[3]" -> ("Name", 3); false when the segment carries no index.
bool splitIndex(std::string_view segment, std::string_view& name, size_t& index) {
  if (segment.size() < 4 || segment.back() != ']') return false;
  const size_t open = segment.rfind('[');
  if (open == std::string_view::npos || open == 0 || open + 2 > segment.size() - 1) return false;
  const char* first = segment.data() + open + 1;
  const char* last = segment.data() + segment.size() - 1;
  auto [end, ec] = std::from_chars(first, last, index);
  if (ec != std::errc() || end != last) return false;
  name = segment.substr(0, open);
  return true;
}

GameObject* pick(const std::vector<GameObject*>& level, std::string_view segment) {
  for (GameObject* o : level)
    if (!o->isDestroyed() && o->name() == segment) return o;
  std::string_view name;
  size_t index = 0;
  if (!splitIndex(segment, name, index)) return nullptr;
  for (GameObject* o : level)
    if (!o->isDestroyed() && o->name() == name && index-- == 0) return o;
  return nullptr;
}

std::string segmentOf(const GameObject& o, bool forceIndex) {
  size_t same = 0, index = 0;
  for (GameObject* s : siblingsOf(o)) {
    if (s->isDestroyed() || s->name() != o.name()) continue;
    if (s == &o) index = same;
    ++same;
  }
  if (same < 2 && !forceIndex) return o.name();
  return o.name() + "[" + std::to_string(index) + "]";
}

}  // namespace

std::string ObjectPaths::unique(const GameObject& object) {
  std::string path = segmentOf(object, false);
  for (const GameObject* p = object.parent(); p; p = p->parent()) path = segmentOf(*p, false) + "/" + path;
  // A bare root name finds the first object of that name anywhere, which may
  // sit deeper in an earlier root: the index then points at the root itself.
  if (!object.parent() && resolve(object.world(), path) != &object) path = segmentOf(object, true);
  return path;
}

GameObject* ObjectPaths::resolve(const World& world, std::string_view path) {
  if (GameObject* o = world.find(path)) return o;
  const std::vector<GameObject*>* level = &world.roots();
  GameObject* cur = nullptr;
  while (true) {
    const size_t slash = path.find('/');
    cur = pick(*level, path.substr(0, slash));
    if (!cur || slash == std::string_view::npos) return cur;
    level = &cur->children();
    path.remove_prefix(slash + 1);
  }
}

}  // namespace eng
