#include "platform/scene/World.h"

#include <algorithm>
#include <string>

#include "platform/core/Fault.h"

namespace eng {
namespace {

// Ids are never reused, so a stale reference can only ever resolve to null.
std::unordered_map<uint64_t, GameObject*>& registry() {
  static std::unordered_map<uint64_t, GameObject*> r;
  return r;
}
uint64_t gNextId = 1;

void collect(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* k : o->children()) collect(k, out);
}

}  // namespace

GameObject* resolveObject(uint64_t id) {
  if (id == 0) return nullptr;
  auto it = registry().find(id);
  if (it == registry().end() || it->second->isDestroyed()) return nullptr;
  return it->second;
}

void nullReferenceFollowed(uint64_t id) {
  fault(id == 0 ? "a reference never set was followed" : "a reference to object " + std::to_string(id) + ", which is gone, was followed");
}

World::World(Engine* engine) : engine_(engine) {}

World::~World() { clearAll(); }

GameObject& World::create(std::string name, GameObject* parent) {
  const uint64_t id = gNextId++;
  auto obj = std::make_unique<GameObject>(*this, id, std::move(name));
  GameObject* raw = obj.get();
  objects_[id] = std::move(obj);
  registry()[id] = raw;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
  } else {
    roots_.push_back(raw);
  }
  return *raw;
}

void World::destroy(GameObject& object) {
  if (object.destroyed_) return;
  const bool wasActive = object.activeInHierarchy();
  if (wasActive) {
    // Hear onDisable while still whole, as a hidden object would.
    object.active_ = false;
    object.propagateActive(true);
    object.active_ = true;
  }
  std::vector<GameObject*> all;
  collect(&object, all);
  for (GameObject* o : all) o->destroyed_ = true;
  pendingDestroy_.push_back(&object);
}

void World::keepAcrossLoads(GameObject& object) {
  if (object.parent_) object.setParent(nullptr, true);
  std::vector<GameObject*> all;
  collect(&object, all);
  for (GameObject* o : all) o->persistent_ = true;
}

GameObject* World::find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (GameObject* r : roots_)
      if (!r->destroyed_ && r->name_ == rootName)
        if (GameObject* f = r->find(nameOrPath.substr(slash + 1))) return f;
    return nullptr;
  }
  GameObject* found = nullptr;
  forEach([&](GameObject& o) {
    if (!found && o.name_ == nameOrPath) found = &o;
  });
  return found;
}

std::vector<GameObject*> World::findAllByName(std::string_view name) const {
  std::vector<GameObject*> out;
  forEach([&](GameObject& o) {
    if (o.name_ == name) out.push_back(&o);
  });
  return out;
}

std::vector<GameObject*> World::findAllByTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEach([&](GameObject& o) {
    if (o.tag_ == tag) out.push_back(&o);
  });
  return out;
}

void World::forEach(const std::function<void(GameObject&)>& fn) const {
  std::vector<GameObject*> all;
  for (GameObject* r : roots_) collect(r, all);
  for (GameObject* o : all)
    if (!o->destroyed_) fn(*o);
}

std::vector<Component*> World::activeComponents() const {
  std::vector<Component*> out;
  forEach([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components_)
      if (c->awoken_ && c->isActiveAndEnabled()) out.push_back(c.get());
  });
  return out;
}

void World::startAddedBefore(uint64_t before) {
  for (Component* c : activeComponents()) {
    if (c->started_ || c->addedFrame_ >= before || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->start();
  }
}

void World::startPending() { startAddedBefore(frame_); }

// Only what exists when the pass begins: a component its starts add waits for the next frame, as always.
void World::startLoaded() { startAddedBefore(frame_ + 1); }

void World::fixedUpdate(float dt) {
  for (Component* c : activeComponents())
    if (c->started_ && c->isActiveAndEnabled()) c->fixedUpdate(dt);
}

void World::update(float dt) {
  for (Component* c : activeComponents())
    if (c->started_ && c->isActiveAndEnabled()) c->update(dt);
}

void World::lateUpdate(float dt) {
  for (Component* c : activeComponents())
    if (c->started_ && c->isActiveAndEnabled()) c->lateUpdate(dt);
}

void World::destroyNow(GameObject* o) {
  std::vector<GameObject*> all;
  collect(o, all);
  for (GameObject* x : all) {
    for (auto& c : x->components_) {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
      }
      if (c->awoken_) c->onDestroy();
    }
  }
  if (o->parent_) {
    auto& sib = o->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
  } else {
    detachRoot(o);
  }
  // Children first, so no object outlives its parent in the map.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    registry().erase((*it)->id_);
    objects_.erase((*it)->id_);
  }
}

void World::endOfFrame() {
  // Destroys may queue more destroys (onDestroy handlers): loop until settled.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (GameObject* o : batch)
      if (objects_.count(o->id_)) destroyNow(o);
  }
  if (!removalsPending_) return;
  removalsPending_ = false;
  for (auto& [id, o] : objects_) {
    auto& comps = o->components_;
    for (auto& c : comps)
      if (c->removed_ && c->awoken_) c->onDestroy();
    comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& c) { return c->removed_; }), comps.end());
  }
}

void World::destroyRootsNow(bool keepPersistent) {
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (!keepPersistent || !r->persistent_) doomed.push_back(r);
  // All are marked first, so no handler of the first one reaches the others.
  for (GameObject* r : doomed) {
    std::vector<GameObject*> all;
    collect(r, all);
    for (GameObject* o : all) o->destroyed_ = true;
  }
  for (GameObject* r : doomed) destroyNow(r);
  pendingDestroy_.clear();
}

void World::clearScene() {
  destroyRootsNow(true);
  endOfFrame();
}

void World::clearAll() {
  destroyRootsNow(false);
  objects_.clear();
}

void World::attachRoot(GameObject* o) { roots_.push_back(o); }

void World::detachRoot(GameObject* o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end()); }

}  // namespace eng
