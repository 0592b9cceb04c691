#include "minigames/CatchBasket.h"

#include <algorithm>

#include "minigames/CatchGame.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace game {

namespace {
// Rigid-body constraint bits: freeze X 1, freeze Y 2, freeze rotation 4.
constexpr int kFollowing = 6;
constexpr int kResting = 7;

void setConstraints(eng::Rigidbody2D& rb, int bits) {
  rb.setFreezePositionX(bits & 1);
  rb.setFreezePositionY(bits & 2);
  rb.setFreezeRotation(bits & 4);
}
}  // namespace

template <const CatchMember& M>
void CatchBasket<M>::readFields(eng::FieldReader& f) {
  f.read("Cam", Cam);
}

template <const CatchMember& M>
void CatchBasket<M>::start() {
  if (!Cam) Cam = engine().mainCamera() ? eng::Ref<eng::Camera>(&engine().mainCamera()->gameObject()) : nullptr;
  maxWidth = M.maxWidth;
}

template <const CatchMember& M>
void CatchBasket<M>::fixedUpdate(float) {
  if (CatchGame<M>::hintPopupBack || CatchGame<M>::gameComplete) return;
  auto* rb = gameObject().template get<eng::Rigidbody2D>();
  if (!rb) return;
  if (!engine().input.pointerHeld()) {
    eng::logInfo("Nexts");
    rb->setVelocity({0, 0});
    setConstraints(*rb, kResting);
    return;
  }
  const eng::Camera* cam = Cam.get();
  if (!cam) return;
  const eng::Vec2 finger = cam->screenToWorld(engine().input.pointerPosition());
  setConstraints(*rb, kFollowing);
  rb->movePosition({std::clamp(finger.x, -maxWidth, maxWidth), catching::kBasketY});
}

template class CatchBasket<kAppleMember>;
template class CatchBasket<kFruitMember>;
template class CatchBasket<kPineMember>;

RT_REGISTER_COMPONENT(AppleBasketController)
RT_REGISTER_COMPONENT(BasketController)
RT_REGISTER_COMPONENT(PineappleBasketController)

}  // namespace game
