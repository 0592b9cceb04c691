#pragma once
// The skeleton every mini-game shares: the hint box shows after a short wait
// and nothing moves until its OK; at the end the final popup (with an outcome
// picture for the games that can be lost) offers Next, a scene switch, and
// Replay, a scene reload. A mini-game's controller derives from it, adds its
// own part of OK and decides its own ending.
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIImage.h"

namespace game {

/// What tells one mini-game's flow from another's.
struct MiniGameRules {
  std::string_view scene;      // the game's scene, also its rating event
  std::string_view hintField;  // the editor field holding the hint box
  float hintDelay;             // seconds from scene start to the hint box
  std::string_view nextScene;  // where Next leads
  bool banner = false;         // shows the banner at scene start (the others hide it)
};

class MiniGameFlow : public eng::Component {
 public:
  /// The outcome pictures of the games that can be lost.
  static constexpr std::string_view kLevelComplete = "MainMenu/Ui/PopUps/Level Complete";
  static constexpr std::string_view kLevelFailed = "MainMenu/Ui/PopUps/Level Failed";
  /// Their titles' keys in the string table: a few words a grown-up reads out, the picture tells the child.
  static constexpr std::string_view kWellDone = "popup.wellDone";
  static constexpr std::string_view kTryAgain = "popup.tryAgain";

  void readFields(eng::FieldReader& f) override;

  /// OK on the hint box: the box goes and play begins.
  void OkBtn();
  /// Next on the final popup: on to the next scene through the loading screen.
  void NextBtnPress();
  /// Replay on the final popup: this scene again.
  void ReplayBtnPress();

  eng::Ref<eng::GameObject> HintBox, FinalPopup;
  /// The picture inside the final popup; unset in the games that cannot be lost.
  eng::Ref<eng::UIImage> popupImage;
  /// The title on the final popup's band; unset where the scene's own text fits every ending.
  eng::Ref<eng::Label> popupTitle;
  std::vector<eng::Ref<eng::Button>> AllButons;

 protected:
  explicit MiniGameFlow(MiniGameRules rules);

  /// Scene start: the banner hidden (or shown, by the rules), the popup and the hint box hidden,
  /// the box shown after its wait.
  void beginFlow();
  /// The game's own part of OK, once the box has gone.
  virtual void startPlay() = 0;
  /// The rating service counts the finished game and shows its prompt if it will.
  void rate();
  /// Shows the final popup; with a picture path, that picture goes into the picture slot, and a
  /// title (its key) goes onto the band.
  void showFinalPopup(std::string_view picture = {}, std::string_view title = {});

 private:
  void showHint();

  MiniGameRules rules_;
};

}  // namespace game
