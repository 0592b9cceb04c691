/*
 * Ties colliders to the physics world as they are enabled and disabled, and reads their common
 * fields.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Nearest first, beginning with the collider's own object. A disabled or removed body is passed
  // over and the search goes on upwards.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->enabled() && !rb->removed()) return rb;
  return nullptr;
}

void Collider2D::onEnable() {
  if (Physics::Impl* p = physicsOf(*this)) p->addShape(*this);
}

void Collider2D::onDisable() {
  if (Physics::Impl* p = physicsOf(*this)) p->removeShape(*this);
}

void Collider2D::readColliderFields(FieldReader& f) {
  f.read("offset", offset_);
  f.read("isTrigger", trigger_);
  int group = 0;
  f.read("noContactGroup", group);
  // The upper limit is the largest int16_t, the type FixtureShape stores the negated group in.
  if (group >= 0 && group <= 32767) noContactGroup_ = group;
  else f.error("field \"noContactGroup\" should be 0 to 32767");
}

}  // namespace eng
