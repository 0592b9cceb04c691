#include "minigames/PickTap.h"

#include <string>

#include "minigames/PickGame.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

template <const PickMember& M>
PickTap<M>::PickTap() {
  handler(std::string(M.tapHandler), [this] { drop(); });
}

template <const PickMember& M>
void PickTap<M>::onPointerDown(const eng::PointerEvent&) {
  drop();
}

template <const PickMember& M>
void PickTap<M>::drop() {
  if (PickGame<M>::hintPopupBack || PickGame<M>::gameComplete) return;
  eng::GameObject& fruit = gameObject();
  eng::logInfo(fruit.name());
  auto* rb = fruit.template get<eng::Rigidbody2D>();
  if (!rb) rb = fruit.template add<eng::Rigidbody2D>();
  // The hanging clip would hold it in place.
  if (auto* anim = fruit.template get<eng::Animation>()) anim->setEnabled(false);
  rb->setVelocity({0, picking::kDropSpeed});
  rb->setContinuous(true);
  rb->setSleepMode(eng::Rigidbody2D::SleepMode::NeverSleep);
}

template class PickTap<kGrapesMember>;
template class PickTap<kStrawberryMember>;

RT_REGISTER_COMPONENT(GraphsBtn)
RT_REGISTER_COMPONENT(StrawbarryCollect)

}  // namespace game
