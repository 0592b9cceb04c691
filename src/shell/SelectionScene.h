#pragma once
// Marks which entries of the selection screen are open and draws attention
// to the furthest open one with its "SelectionBtnAnim" clip.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class SelectionScene : public eng::Component {
  RT_COMPONENT(SelectionScene)
 public:
  SelectionScene();
  void readFields(eng::FieldReader& f) override;
  void start() override;
  /// Plays the hint clip on the furthest open entry.
  void anim();

  std::vector<eng::Ref<eng::GameObject>> Shadows;
  std::vector<eng::Ref<eng::GameObject>> SelectionBtnAlert;
};

}  // namespace game
