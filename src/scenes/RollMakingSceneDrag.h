#pragma once
// The roll-making scraper's drag: the scraper follows the finger, and the
// moment it enters the rolling area it hides, goes home and the next pass plays.
#include "platform/scene/Ref.h"
#include "scenes/DragIdiom.h"

namespace game {

class RollMakingScene;

class RollMakingSceneDrag : public DragIdiom {
  RT_COMPONENT(RollMakingSceneDrag)
 public:
  RollMakingSceneDrag();

  /// Whether a scraper position lies strictly inside the rolling area.
  static bool inRollingArea(eng::Vec2 p);

 /// The scene controller, found when the component starts.
  eng::Ref<RollMakingScene> rollMakingScene;

 protected:
  void toolStart() override;
  void toolPress() override;
  void toolDrag(eng::Vec2 target) override;
  void toolRelease() override;

 private:
  bool isScraper() const;
  void hint(const char* clip) const;
};

}  // namespace game
