#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace eng {

GameObject::GameObject(World& world, uint64_t id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return !destroyed_;
}

void GameObject::setActive(bool on) {
  if (active_ == on) return;
  const bool was = activeInHierarchy();
  active_ = on;
  if (activeInHierarchy() != was) propagateActive(was);
}

void GameObject::propagateActive(bool wasActive) {
  // Copies: handlers may change components or children while we walk.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->removed_) continue;
    if (!wasActive) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
      }
      if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->onEnable();
      }
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
  }
  std::vector<GameObject*> kids = children_;
  for (GameObject* k : kids)
    if (k->active_ && !k->destroyed_) k->propagateActive(wasActive);
}

void GameObject::wakeComponents() {
  if (activeInHierarchy()) propagateActive(false);
}

GameObject* GameObject::child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (const GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      logWarning("GameObject \"" + path() + "\" not put under \"" + parent->path() + "\": that is itself or inside it");
      return;
    }
  const Vec2 wp = position();
  const float wr = rotation();
  const Vec2 ws = lossyScale();
  const bool was = activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    world_->detachRoot(this);
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else world_->attachRoot(this);
  if (keepWorld) {
    const Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
    setRotation(wr);
    setPosition(wp);
  }
  if (activeInHierarchy() != was) propagateActive(was);
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* k : cur->children_)
      if (!k->destroyed_ && k->name_ == part) {
        next = k;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Vec2 GameObject::position() const { return parent_ ? parent_->transformPoint(localPos_) : localPos_; }

void GameObject::setPosition(Vec2 world) { localPos_ = parent_ ? parent_->inverseTransformPoint(world) : world; }

float GameObject::rotation() const { return parent_ ? parent_->rotation() + localRot_ : localRot_; }

void GameObject::setRotation(float degrees) { localRot_ = parent_ ? degrees - parent_->rotation() : degrees; }

Vec2 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale().scaled(localScale_) : localScale_; }

Vec2 GameObject::transformPoint(Vec2 local) const { return position() + eng::rotate(local.scaled(lossyScale()), rotation()); }

Vec2 GameObject::inverseTransformPoint(Vec2 world) const {
  const Vec2 v = eng::rotate(world - position(), -rotation());
  const Vec2 s = lossyScale();
  return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f};
}

Component* GameObject::addComponent(std::unique_ptr<Component> c, bool wake) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->addedFrame_ = world_->frame();
  components_.push_back(std::move(c));
  if (wake && activeInHierarchy()) {
    raw->awoken_ = true;
    raw->awake();
    if (raw->enabled_ && !raw->removed_ && activeInHierarchy() && !raw->enabledCalled_) {
      raw->enabledCalled_ = true;
      raw->onEnable();
    }
  }
  return raw;
}

void GameObject::removeComponent(Component* c) {
  if (!c || c->removed_ || c->object_ != this) return;
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->onDisable();
  }
  c->removed_ = true;
  world_->removalsPending_ = true;
}

}  // namespace eng
