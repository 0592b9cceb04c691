#include "minigames/PickCollect.h"

#include <algorithm>
#include <cmath>

#include "minigames/PickGame.h"
#include "platform/Engine.h"
#include "platform/motion/Animation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/SoundManager.h"
#include "shell/SplashDestroy.h"

namespace game {

namespace {
// It stops falling and touches nothing again.
void stopFalling(eng::GameObject& fruit) {
  if (auto* rb = fruit.get<eng::Rigidbody2D>()) fruit.removeComponent(rb);
  if (auto* c = fruit.get<eng::Collider2D>()) fruit.removeComponent(c);
}

eng::Vec2 halfExtent(const eng::Collider2D::Outline& o) {
  switch (o.kind) {
    case eng::Collider2D::Outline::Kind::Box: return o.size * 0.5f;
    case eng::Collider2D::Outline::Kind::Circle: return {o.radius, o.radius};
    case eng::Collider2D::Outline::Kind::None: break;
  }
  return {};
}

// The zone lies across the basket's mouth, but a fruit is caught as soon as it
// grazes it, hanging over the rim or off to one side. Upright, its body's
// bottom on the zone's bottom and its body within the zone's width, it sits in
// the basket between the back and the front.
void seat(eng::GameObject& fruit, const eng::Collider2D::Outline& body, const eng::GameObject& zone) {
  const auto* mouth = zone.get<eng::Collider2D>();
  if (!mouth || body.kind == eng::Collider2D::Outline::Kind::None) return;
  const eng::Collider2D::Outline box = mouth->outline();
  const eng::Vec2 room = halfExtent(box);
  const eng::Vec2 scale = fruit.localScale();
  const eng::Vec2 centre = body.center.scaled(scale);
  const eng::Vec2 half = halfExtent(body).scaled({std::abs(scale.x), std::abs(scale.y)});
  fruit.setLocalRotation(0.0f);
  const float slack = std::max(room.x - half.x, 0.0f);
  const float x = std::clamp(fruit.localPosition().x + centre.x, box.center.x - slack, box.center.x + slack);
  const float y = box.center.y - room.y + half.y;
  fruit.setLocalPosition({x - centre.x, y - centre.y});
}
}  // namespace

template <const PickMember& M>
void PickCollect<M>::readFields(eng::FieldReader& f) {
  // Read so the scene may carry it; the scene's one controller is taken at start whatever it says.
  f.read(M.collectField, controller);
}

template <const PickMember& M>
void PickCollect<M>::start() {
  controller = PickGame<M>::find(engine());
}

template <const PickMember& M>
void PickCollect<M>::onTriggerEnter(eng::Collider2D& other) {
  eng::GameObject& fruit = other.gameObject();
  if (picking::tagIndex(M, fruit.tag()) < 0) return;
  const std::string& name = gameObject().name();
  if (name == picking::kZoneName) take(fruit);
  else if (!M.missZone.empty() && name == M.missZone) lose(fruit);
}

template <const PickMember& M>
void PickCollect<M>::onCollisionEnter(eng::Collider2D& other) {
  eng::GameObject& fruit = other.gameObject();
  if (M.floor.empty() || gameObject().name() != M.floor || picking::tagIndex(M, fruit.tag()) < 0) return;
  squash(fruit);
}

template <const PickMember& M>
void PickCollect<M>::take(eng::GameObject& fruit) {
  PickGame<M>* game = controller.get();
  if (game) game->forget(fruit);
  const auto* collider = fruit.get<eng::Collider2D>();
  const eng::Collider2D::Outline body = collider ? collider->outline() : eng::Collider2D::Outline{};
  stopFalling(fruit);
  eng::GameObject& zone = gameObject();
  fruit.setParent(&zone, true);  // it rides in the basket
  seat(fruit, body, zone);
  if (game) game->addStep();
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->FruitCollectSound);
  eng::GameObject* root = &zone;
  while (root->parent()) root = root->parent();
  if (auto* anim = root->template get<eng::Animation>()) anim->play("BasketAnim");
}

template <const PickMember& M>
void PickCollect<M>::squash(eng::GameObject& fruit) {
  PickGame<M>* game = controller.get();
  if (game) game->forget(fruit);
  stopFalling(fruit);
  fruit.setLocalRotation(0.0f);  // flat on the floor, however it turned on the way down
  if (auto* sr = fruit.template get<eng::SpriteRenderer>(); sr && game)
    if (const eng::SpriteAsset* flat = game->squashedPicture(fruit.tag())) sr->setSprite(flat);
  fruit.template add<SplashDestroy>();
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(sm->GrapesPressSound);
}

template <const PickMember& M>
void PickCollect<M>::lose(eng::GameObject& fruit) {
  if (PickGame<M>* game = controller.get()) game->forget(fruit);
  engine().world.destroy(fruit);
}

template class PickCollect<kGrapesMember>;
template class PickCollect<kStrawberryMember>;

RT_REGISTER_COMPONENT(GraphsCollect)
RT_REGISTER_COMPONENT(StrawbarryInBasket)

}  // namespace game
