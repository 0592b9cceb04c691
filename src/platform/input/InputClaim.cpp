#include "platform/input/InputClaim.h"

#include "platform/Engine.h"
#include "platform/scene/ComponentRegistry.h"

namespace eng {

RT_REGISTER_COMPONENT(InputClaim)

void InputClaim::onEnable() { engine().input.claim(gameObject()); }

void InputClaim::onDisable() { engine().input.release(gameObject()); }

}  // namespace eng
