#pragma once
// Fades its sprite out (after 0.5 s, over 1 s) and then removes its object:
// the splash over the opening menu, and squashed grapes.
#include "platform/scene/Component.h"

namespace game {

class SplashDestroy : public eng::Component {
  RT_COMPONENT(SplashDestroy)
 public:
  void start() override;
};

}  // namespace game
