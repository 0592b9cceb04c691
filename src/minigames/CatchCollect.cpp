#include "minigames/CatchCollect.h"

#include "minigames/BasketSeat.h"
#include "minigames/CatchGame.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "shell/SoundManager.h"

namespace game {

namespace {
eng::GameObject& rootOf(eng::GameObject& o) {
  eng::GameObject* r = &o;
  while (r->parent()) r = r->parent();
  return *r;
}
}  // namespace

template <const CatchMember& M>
void CatchCollect<M>::readFields(eng::FieldReader& f) {
  f.read(M.collectField, controller);
}

template <const CatchMember& M>
void CatchCollect<M>::start() {
  if (!controller) controller = CatchGame<M>::find(engine());
}

template <const CatchMember& M>
void CatchCollect<M>::onTriggerEnter(eng::Collider2D& other) {
  if (M.innerLine) eng::logInfo("Inner");
  eng::GameObject& zone = gameObject();
  if (zone.name() != catching::kZoneName) return;
  CatchGame<M>* game = controller.get();
  eng::UIImage* image = game ? game->fillImage() : nullptr;
  eng::GameObject& fruit = other.gameObject();
  // The step goes onto the fill as it is now, mid-tween or not.
  if (image && fruit.tag() == M.addTag) IncreaseBar = image->fillAmount() + catching::kStep;
  if (image && !M.subtractTag.empty() && fruit.tag() == M.subtractTag)
    IncreaseBar = image->fillAmount() - catching::kStep;
  if (image) engine().tweens.fill(image->gameObject(), IncreaseBar, catching::kFillSeconds).ease(eng::Ease::Linear);
  eng::GameObject& root = rootOf(zone);
  eng::logInfo(root.name());
  SoundManager::Play(&SoundManager::FruitCollectSound);
  if (game) game->forget(fruit);
  if (auto* anim = root.template get<eng::Animation>()) anim->play("BasketAnim");
  // It stops falling, cannot touch the zone again, and rides in the basket.
  const auto* collider = fruit.template get<eng::Collider2D>();
  const eng::Collider2D::Outline body = collider ? collider->outline() : eng::Collider2D::Outline{};
  if (auto* c = fruit.template get<eng::Collider2D>()) fruit.removeComponent(c);
  if (auto* rb = fruit.template get<eng::Rigidbody2D>()) fruit.removeComponent(rb);
  fruit.setParent(zone.parent(), true);
  SeatInBasket(fruit, body, zone);
}

template class CatchCollect<kAppleMember>;
template class CatchCollect<kFruitMember>;
template class CatchCollect<kPineMember>;

RT_REGISTER_COMPONENT(AppleCollect)
RT_REGISTER_COMPONENT(FruitCollect)
RT_REGISTER_COMPONENT(PineappleCollect)

}  // namespace game
