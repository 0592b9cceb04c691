#pragma once
// Receives the events of a scraper pass clip and hands them to the scene.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class RollMakingScene;

class ScraperAnimController : public eng::Component {
  RT_COMPONENT(ScraperAnimController)
 public:
  ScraperAnimController();
  void start() override;

  /// The scraped strip (child 0) stays where it is when the scraper moves on.
  void ScraperMask();
  /// The roll is formed: the celebration with its vibration pulse.
  void FinalRollSet();
  /// The pass's roll shows and the pass ends.
  void AgainScraperSet();

  /// The scene controller, found when the component starts.
  eng::Ref<RollMakingScene> rollMakingScene;
};

}  // namespace game
