#include "platform/physics/Physics.h"

namespace eng {

struct Physics::Impl {
  Vec2 gravity{0.0f, -9.81f};
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;
void Physics::step(World&, float) {}
std::vector<Collider2D*> Physics::overlapPoint(World&, Vec2) const { return {}; }
Vec2 Physics::gravity() const { return impl_->gravity; }
void Physics::setGravity(Vec2 g) { impl_->gravity = g; }

}  // namespace eng
