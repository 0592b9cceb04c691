#pragma once
// A pointing hand that shows what to do next once the player has touched
// nothing for kIdleSeconds: it taps over the first of its targets that is shown
// and can be pressed, and any touch hides it and starts the wait again. The
// scene names the targets of each step (the editor field `targets` gives the
// first); the hand object carries this component, an Animation with "IdleHintTap"
// and a child "Hand" holding the picture.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class IdleHint : public eng::Component {
  RT_COMPONENT(IdleHint)
 public:
  static constexpr float kIdleSeconds = 3.0f;

  void readFields(eng::FieldReader& f) override;
  void start() override;
  void update(float dt) override;

  /// Points at these from now on, after a fresh wait; none: no hint until the next call.
  void point(std::vector<eng::Ref<eng::GameObject>> targets);

 private:
  /// The first target shown and pressable, or null.
  eng::GameObject* due() const;
  void hide();

  std::vector<eng::Ref<eng::GameObject>> targets_;
  eng::Ref<eng::GameObject> shown_;
  bool showing_ = false;
  float idle_ = 0.0f;
};

}  // namespace game
