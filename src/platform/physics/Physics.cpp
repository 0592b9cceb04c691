#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"

namespace eng {
namespace {
// Box2D's recommended solver passes.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

Physics::Physics() : impl_(std::make_unique<Impl>()) {}

Physics::~Physics() = default;

void Physics::step(World&, float dt) {
  if (!(dt > 0.0f)) return;
  impl_->beforeStep(dt);
  impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
  impl_->afterStep();
  impl_->dispatchContacts();
}

std::vector<Collider2D*> Physics::overlapPoint(World& world, Vec2 point) const {
  struct Hit {
    Collider2D* collider;
    int order;
    size_t index;
  };
  std::vector<Hit> hits;
  size_t index = 0;
  world.forEach([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    const auto* sr = o.get<SpriteRenderer>();
    const int order = sr ? sr->sortingOrder() : 0;
    for (const auto& c : o.components())
      if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->isActiveAndEnabled() && col->overlapPoint(point))
        hits.push_back({col, order, index++});
  });
  // Drawn last = on top: the highest order, then the latest in hierarchy.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return a.order != b.order ? a.order > b.order : a.index > b.index;
  });
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) out.push_back(h.collider);
  return out;
}

Physics::DrawnPoses::DrawnPoses(Physics& physics, float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (const auto& [o, pose] : physics.impl().betweenSteps(alpha)) {
    saved_.push_back({o, {o->localPosition(), o->localRotation()}});
    o->setPosition(pose.first);
    o->setRotation(pose.second);
  }
}

Physics::DrawnPoses::~DrawnPoses() {
  // Children first: each local pose is its own again under a parent already put back.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    it->first->setLocalPosition(it->second.first);
    it->first->setLocalRotation(it->second.second);
  }
}

}  // namespace eng
