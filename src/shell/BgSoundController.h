#pragma once
// The background-music object: the first one to start survives every scene
// load; a copy brought by a later scene removes itself, so the music never breaks.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class BgSoundController : public eng::Component {
  RT_COMPONENT(BgSoundController)
 public:
  /// The surviving music object, or null before the first one started.
  static BgSoundController* Instance() { return instance.get(); }
  void awake() override;

 private:
  static eng::Ref<BgSoundController> instance;
};

}  // namespace game
