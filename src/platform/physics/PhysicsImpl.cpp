#include "platform/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {
namespace {

// Room under Box2D's per-step caps for a move driven by velocity.
constexpr float kMoveMargin = 0.99f;

int depth(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

// Box2D wakes the bodies of a contact it destroys, but not those resting on a
// body that is teleported away: they would sleep on in mid-air.
void wakeTouching(b2Body* body) {
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

bool owns(const GameObject& o, const Component* c) {
  for (const auto& p : o.components())
    if (p.get() == c) return true;
  return false;
}

}  // namespace

Physics::Impl* physicsOf(const Component& c) {
  return c.gameObject().world().hasEngine() ? &c.engine().physics.impl() : nullptr;
}

Physics::Impl::Impl() : world(b2Vec2(0.0f, -9.81f)) { world.SetContactListener(&contacts); }

// ---- bodies ----

void Physics::Impl::addBody(Rigidbody2D& rb) {
  if (bodyIds_.count(&rb)) return;
  const GameObject& o = rb.gameObject();
  b2BodyDef def;
  def.type = toB2(rb.bodyType());
  def.position = toB2(finiteOr(o.position()));
  def.angle = degToRad(finiteOr(o.rotation(), 0.0f));
  def.linearVelocity = toB2(rb.velocity());
  def.angularVelocity = degToRad(rb.angularVelocity());
  def.linearDamping = rb.linearDamping();
  def.angularDamping = rb.angularDamping();
  def.gravityScale = rb.gravityScale();
  def.fixedRotation = rb.freezeRotation();
  def.bullet = rb.continuous();
  def.enabled = rb.simulated();
  def.allowSleep = rb.sleepMode() != Rigidbody2D::SleepMode::NeverSleep;
  def.awake = rb.sleepMode() != Rigidbody2D::SleepMode::StartAsleep;
  const uintptr_t id = nextId_++;
  BodyRecord& r = bodies_[id];
  r.rb = &rb;
  r.body = world.CreateBody(&def);
  r.objectPos = o.position();
  r.objectDeg = o.rotation();
  r.bodyPos = r.body->GetPosition();
  r.bodyAngle = r.body->GetAngle();
  bodyIds_[&rb] = id;
  applyMass(rb);
}

void Physics::Impl::removeBody(Rigidbody2D& rb) {
  auto it = bodyIds_.find(&rb);
  if (it == bodyIds_.end()) return;
  b2Body* b = bodies_[it->second].body;
  // Its fixtures go with it; the colliders find their next body before the next step.
  for (auto& [id, s] : shapes_)
    if (s.host == &rb) {
      s.host = nullptr;
      s.fixture = nullptr;
    }
  world.DestroyBody(b);
  bodies_.erase(it->second);
  bodyIds_.erase(it);
}

Physics::Impl::BodyRecord* Physics::Impl::record(const Rigidbody2D& rb) {
  auto it = bodyIds_.find(&rb);
  return it == bodyIds_.end() ? nullptr : &bodies_[it->second];
}

b2Body* Physics::Impl::body(const Rigidbody2D& rb) const {
  auto it = bodyIds_.find(&rb);
  return it == bodyIds_.end() ? nullptr : bodies_.at(it->second).body;
}

void Physics::Impl::applyMass(const Rigidbody2D& rb) {
  b2Body* b = body(rb);
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Fixtures have density 1: scale their mass and inertia to the wanted total.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  if (md.mass > 0.0f) {
    const float k = rb.mass() / md.mass;
    md.mass *= k;
    md.I *= k;
  } else {
    // No shape yet (or any more): still a mass, so gravity and forces act on it.
    md = {rb.mass(), b2Vec2_zero, 0.0f};
  }
  b->SetMassData(&md);
}

void Physics::Impl::requestMove(const Rigidbody2D& rb, std::optional<Vec2> position, std::optional<float> degrees) {
  BodyRecord* r = record(rb);
  if (!r) return;
  if (position && finite(*position)) r->movePos = position;
  if (degrees && std::isfinite(*degrees)) r->moveDeg = degrees;
}

// ---- shapes ----

void Physics::Impl::addShape(Collider2D& c) {
  if (shapeIds_.count(&c)) return;
  const uintptr_t id = nextId_++;
  shapes_[id].collider = &c;
  shapeIds_[&c] = id;
}

void Physics::Impl::removeShape(Collider2D& c) {
  auto it = shapeIds_.find(&c);
  if (it == shapeIds_.end()) return;
  const uintptr_t id = it->second;
  dropFixture(shapes_[id]);
  contacts.forget(id);
  shapes_.erase(id);
  shapeIds_.erase(it);
}

void Physics::Impl::dropFixture(ShapeRecord& s) {
  if (s.ownBody) {
    world.DestroyBody(s.ownBody);
  } else if (s.fixture) {
    b2Body* b = s.fixture->GetBody();
    b->DestroyFixture(s.fixture);
    if (s.host) applyMass(*s.host);
  }
  s.ownBody = nullptr;
  s.fixture = nullptr;
  s.host = nullptr;
}

Rigidbody2D* Physics::Impl::hostFor(const GameObject& o) const {
  for (const GameObject* g = &o; g; g = g->parent())
    for (const auto& c : g->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && bodyIds_.count(rb)) return rb;
  return nullptr;
}

void Physics::Impl::syncShape(uintptr_t id, ShapeRecord& s) {
  if (s.collider->outline().kind == Collider2D::Outline::Kind::None) {
    dropFixture(s);
    return;
  }
  const GameObject& o = s.collider->gameObject();
  Rigidbody2D* host = hostFor(o);
  if ((s.fixture || s.ownBody) && host != s.host) dropFixture(s);
  s.host = host;
  b2Body* target = host ? body(*host) : s.ownBody;
  const Vec2 pos = o.position();
  const float deg = o.rotation();
  if (!target) {
    b2BodyDef def;
    def.position = toB2(finiteOr(pos));
    def.angle = degToRad(finiteOr(deg, 0.0f));
    target = s.ownBody = world.CreateBody(&def);
    s.objectPos = pos;
    s.objectDeg = deg;
  } else if (!host && (pos != s.objectPos || deg != s.objectDeg) && finite(pos) && std::isfinite(deg)) {
    s.ownBody->SetTransform(toB2(pos), degToRad(deg));
    wakeTouching(s.ownBody);
    s.objectPos = pos;
    s.objectDeg = deg;
  }
  const FixtureShape shape = FixtureShape::of(*s.collider, host ? host->gameObject() : o);
  if (s.fixture && shape == s.shape) return;
  if (s.fixture) target->DestroyFixture(s.fixture);
  s.fixture = shape.attach(target, id);
  s.shape = shape;
  if (host) applyMass(*host);
}

// ---- the step ----

void Physics::Impl::syncBodyPose(BodyRecord& r) {
  const GameObject& o = r.rb->gameObject();
  const Vec2 pos = o.position();
  const float deg = o.rotation();
  if ((pos == r.objectPos && deg == r.objectDeg) || !finite(pos) || !std::isfinite(deg)) return;
  // Game code moved the object: the body follows it there.
  r.body->SetTransform(toB2(pos), degToRad(deg));
  r.body->SetAwake(true);
  wakeTouching(r.body);
  r.objectPos = pos;
  r.objectDeg = deg;
  r.bodyPos = r.body->GetPosition();
  r.bodyAngle = r.body->GetAngle();
}

void Physics::Impl::startMove(BodyRecord& r, float dt) {
  b2Body* b = r.body;
  r.moving = r.movePos || r.moveDeg;
  if (r.moving) {
    r.target = r.movePos ? toB2(*r.movePos) : b->GetPosition();
    r.targetAngle = r.moveDeg ? degToRad(*r.moveDeg) : b->GetAngle();
    r.movePos.reset();
    r.moveDeg.reset();
    r.keptVelocity = b->GetLinearVelocity();
    r.keptSpin = b->GetAngularVelocity();
    const b2Vec2 d = r.target - b->GetPosition();
    const float turn = r.targetAngle - b->GetAngle();
    const bool fits = d.Length() < kMoveMargin * b2_maxTranslation && std::fabs(turn) < kMoveMargin * b2_maxRotation;
    if (fits && b->GetType() != b2_staticBody) {
      // Swept by velocity, so it pushes what lies on the way.
      b->SetLinearVelocity((1.0f / dt) * d);
      b->SetAngularVelocity(turn / dt);
    } else {
      b->SetTransform(r.target, r.targetAngle);
      b->SetLinearVelocity(b2Vec2_zero);
      b->SetAngularVelocity(0.0f);
    }
    b->SetAwake(true);
  }
  r.heldPos = b->GetPosition();
  const Rigidbody2D& rb = *r.rb;
  if (rb.freezePositionX() || rb.freezePositionY()) {
    b2Vec2 v = b->GetLinearVelocity();
    if (rb.freezePositionX()) v.x = 0.0f;
    if (rb.freezePositionY()) v.y = 0.0f;
    b->SetLinearVelocity(v);
  }
}

void Physics::Impl::beforeStep(float dt) {
  for (auto& [id, r] : bodies_) {
    syncBodyPose(r);
    const GameObject& o = r.rb->gameObject();
    r.stepFromPos = o.position();
    r.stepFromDeg = o.rotation();
    r.stepped = true;
  }
  for (auto& [id, s] : shapes_) syncShape(id, s);
  for (auto& [id, r] : bodies_) startMove(r, dt);
}

void Physics::Impl::settle(BodyRecord& r) {
  b2Body* b = r.body;
  const Rigidbody2D& rb = *r.rb;
  if (rb.freezePositionX() || rb.freezePositionY()) {
    b2Vec2 p = b->GetPosition();
    b2Vec2 v = b->GetLinearVelocity();
    if (rb.freezePositionX()) {
      p.x = r.heldPos.x;
      v.x = 0.0f;
    }
    if (rb.freezePositionY()) {
      p.y = r.heldPos.y;
      v.y = 0.0f;
    }
    if (!(p == b->GetPosition())) b->SetTransform(p, b->GetAngle());
    b->SetLinearVelocity(v);
  }
  if (r.moving) {
    // Exactly there, whatever pushed it during the step; the move lends no momentum.
    b->SetTransform(r.target, r.targetAngle);
    b->SetLinearVelocity(r.keptVelocity);
    b->SetAngularVelocity(r.keptSpin);
    r.moving = false;
  }
  if (b->GetPosition() == r.bodyPos && b->GetAngle() == r.bodyAngle) return;
  GameObject& o = r.rb->gameObject();
  o.setPosition(fromB2(b->GetPosition()));
  o.setRotation(radToDeg(b->GetAngle()));
  r.objectPos = o.position();
  r.objectDeg = o.rotation();
  r.bodyPos = b->GetPosition();
  r.bodyAngle = b->GetAngle();
}

void Physics::Impl::afterStep() {
  // Parents first, so a body under another body lands where it was simulated.
  std::vector<std::pair<int, BodyRecord*>> order;
  for (auto& [id, r] : bodies_) order.emplace_back(depth(r.rb->gameObject()), &r);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [d, r] : order) settle(*r);
}

std::vector<std::pair<GameObject*, std::pair<Vec2, float>>> Physics::Impl::betweenSteps(float alpha) {
  std::vector<std::pair<int, std::pair<GameObject*, std::pair<Vec2, float>>>> found;
  for (auto& [id, r] : bodies_) {
    if (!r.stepped) continue;
    GameObject& o = r.rb->gameObject();
    // Moved by game code since the step (or not by the step): drawn where it is.
    if (!(o.position() == r.objectPos) || o.rotation() != r.objectDeg) continue;
    if (r.stepFromPos == r.objectPos && r.stepFromDeg == r.objectDeg) continue;
    const Vec2 pos = r.stepFromPos + (r.objectPos - r.stepFromPos) * alpha;
    const float deg = r.stepFromDeg + (r.objectDeg - r.stepFromDeg) * alpha;
    found.push_back({depth(o), {&o, {pos, deg}}});
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<GameObject*, std::pair<Vec2, float>>> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(f.second);
  return out;
}

// ---- contacts ----

void Physics::Impl::dispatchContacts() {
  const auto changes = contacts.takeChanges([this](uintptr_t id) { return shapes_.count(id) > 0; });
  for (const ContactBuffer::Change& c : changes) {
    if (c.enter) dispatch(c.a, c.b, c.trigger ? &Component::onTriggerEnter : &Component::onCollisionEnter);
    if (c.exit) dispatch(c.a, c.b, c.trigger ? &Component::onTriggerExit : &Component::onCollisionExit);
  }
}

void Physics::Impl::dispatch(uintptr_t a, uintptr_t b, Hook hook) {
  for (const auto& [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
    auto it = shapes_.find(self);
    if (it == shapes_.end()) continue;
    const uint64_t objectId = it->second.collider->gameObject().id();
    const Rigidbody2D* host = it->second.host;
    const uint64_t hostId = host ? host->gameObject().id() : objectId;
    dispatchTo(objectId, self, other, hook);
    if (hostId != objectId) dispatchTo(hostId, self, other, hook);
  }
}

void Physics::Impl::dispatchTo(uint64_t objectId, uintptr_t self, uintptr_t other, Hook hook) {
  GameObject* o = resolveObject(objectId);
  if (!o) return;
  std::vector<Component*> targets;
  for (const auto& c : o->components()) targets.push_back(c.get());
  for (Component* c : targets) {
    // Any earlier handler may have destroyed, hidden or removed either side.
    auto otherIt = shapes_.find(other);
    if (resolveObject(objectId) != o || !shapes_.count(self) || otherIt == shapes_.end()) return;
    if (owns(*o, c) && c->isActiveAndEnabled()) (c->*hook)(*otherIt->second.collider);
  }
}

}  // namespace eng
