/*
 * Destroys its own object once that has fallen below y -19 and takes it off the controller's list
 * on the way. At exactly -19.0 it stays for another frame.
 */
#include "minigames/CatchDestroy.h"

#include "minigames/CatchGame.h"
#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace game {

template <const CatchMember& M>
void CatchDestroy<M>::readFields(eng::FieldReader& f) {
  f.read(M.destroyField, controller);
}

template <const CatchMember& M>
void CatchDestroy<M>::start() {
  if (!controller) controller = CatchGame<M>::find(engine());
}

template <const CatchMember& M>
void CatchDestroy<M>::update(float) {
  if (gameObject().position().y >= catching::kRemoveBelowY) return;
  // The list entry goes while the object's id can still be read; with no controller the fruit is
  // destroyed all the same.
  if (CatchGame<M>* game = controller.get()) game->forget(gameObject());
  engine().world.destroy(gameObject());
}

template class CatchDestroy<kAppleMember>;
template class CatchDestroy<kFruitMember>;
template class CatchDestroy<kPineMember>;

RT_REGISTER_COMPONENT(AppleDestroy)
RT_REGISTER_COMPONENT(FruitDestroy)
RT_REGISTER_COMPONENT(PineappleFruitDestroy)

}  // namespace game
