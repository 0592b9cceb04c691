#pragma once
// Blinks a character's eyes: shows and hides its eyelid picture at random
// intervals of 0.2 to 1 s, on game time, for as long as the scene runs. The
// lids of one face are siblings and blink together: the first of them keeps
// the time for all.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class EyeBlinkEffect : public eng::Component {
  RT_COMPONENT(EyeBlinkEffect)
 public:
  static constexpr float kMinWait = 0.2f;
  static constexpr float kMaxWait = 1.0f;

  void start() override;

 private:
  /// Sets the lids' alpha, then waits a random time before the other phase.
  void phase(bool shown);

  std::vector<eng::Ref<eng::GameObject>> lids_;
};

}  // namespace game
