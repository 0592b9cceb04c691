#include "minigames/PickCollect.h"

#include "minigames/BasketSeat.h"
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
  SeatInBasket(fruit, body, zone);
  if (game) game->addStep();
  SoundManager::Play(&SoundManager::FruitCollectSound);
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
  SoundManager::Play(&SoundManager::GrapesPressSound);
}

template <const PickMember& M>
void PickCollect<M>::lose(eng::GameObject& fruit) {
  if (PickGame<M>* game = controller.get()) game->forget(fruit);
  SoundManager::Play(&SoundManager::FruitMissSound);
  engine().world.destroy(fruit);
}

template class PickCollect<kGrapesMember>;
template class PickCollect<kStrawberryMember>;

RT_REGISTER_COMPONENT(GraphsCollect)
RT_REGISTER_COMPONENT(StrawbarryInBasket)

}  // namespace game
