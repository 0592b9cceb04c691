#include "platform/render/RenderGroup.h"

#include "platform/scene/ComponentRegistry.h"

namespace eng {

RT_REGISTER_COMPONENT(RenderGroup)

}  // namespace eng
