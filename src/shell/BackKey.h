#pragma once
// The device's back key (Escape on a desktop), answered in one place. Each
// press does one thing, to what is on top, tried in this order:
//   - nothing while the scene is being left (a switch or Home under way);
//   - the parental gate closes, running nothing;
//   - the exit prompt says No;
//   - the settings panel closes;
//   - the album closes;
//   - the privacy notice shown again closes; before it is accepted it stays
//     (only OK passes it) and its OK button bounces to show the way;
//   - the scene's own popup answers (a mini-game's hint box: its OK);
//   - with nothing open, the main menu asks the exit prompt (which opens only
//     on the ready menu) and a play scene opens the settings panel, which
//     pauses and offers Home.
// A press is its going down: a key held opens nothing more. The router rides
// on the settings popup's template, which every scene but the loading screen
// carries; there the key is dead.
#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Guard.h"

namespace game {

class BackKey : public eng::Component {
  RT_COMPONENT(BackKey)
 public:
  /// Lets a popup of the scene's own answer the back key: `answer` does what the popup's own button
  /// does and returns true, or returns false while the popup is not showing. Kept while `owner` is
  /// there; a scene without the router ignores it.
  static void AddScenePopup(const eng::Component& owner, std::function<bool()> answer);

  void update(float dt) override;

 private:
  /// One press: the first of the answers above that applies.
  void press();

  eng::Guard popupOwner_;
  std::function<bool()> scenePopup_;
};

}  // namespace game
