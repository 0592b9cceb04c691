#include "minigames/PickBasket.h"

#include "minigames/PickGame.h"
#include "platform/motion/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

template <const PickMember& M>
void PickBasket<M>::fixedUpdate(float) {
  if (!M.sweepOnFrames) sweep();
}

template <const PickMember& M>
void PickBasket<M>::update(float) {
  if (M.sweepOnFrames) sweep();
}

template <const PickMember& M>
void PickBasket<M>::sweep() {
  if (PickGame<M>::hintPopupBack || PickGame<M>::gameComplete) return;
  auto* rb = gameObject().template get<eng::Rigidbody2D>();
  if (!rb) return;
  const eng::Vec2 at = rb->position();
  if (at.x > M.sweepBound) moveRight = false;
  if (at.x < -M.sweepBound) moveRight = true;
  // One physics step's travel, even when counted per frame: a move only lands
  // on a step, and a frame without one asks for the same target again.
  const float travel = moveSpeed * eng::Time::kFixedStep;
  rb->movePosition({moveRight ? at.x + travel : at.x - travel, at.y});
}

template class PickBasket<kGrapesMember>;
template class PickBasket<kStrawberryMember>;

RT_REGISTER_COMPONENT(GraphsBasket)
RT_REGISTER_COMPONENT(StrawbarryBasket)

}  // namespace game
