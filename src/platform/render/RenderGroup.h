#pragma once
// Makes an object and everything under it one picture where sprite renderers inside it mask it:
// an eraser takes its shape out of the whole picture (a bite out of a dessert), an atop one draws
// only over what is left. Without a mask drawn, the group draws as its parts do.
#include "platform/scene/Component.h"

namespace eng {

class RenderGroup : public Component {
  RT_COMPONENT(RenderGroup)
};

}  // namespace eng
