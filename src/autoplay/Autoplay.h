#pragma once
// The built-in player (--autoplay): plays whole desserts, one fruit after
// another, as a child would, through real input at the objects' places. It
// keeps a scene player for the active scene (made afresh whenever a scene
// starts, a reload of the same one too), opens and closes the settings popup now and then, counts the
// desserts, and stops with a console error when a scene makes no progress.
//
// Console lines: "Autoplay: dessert N done (fruit F, S s)" for each dessert
// (S: seconds from its fruit selection to the next), "Autoplay: N desserts
// done" at the end of a run with --desserts, and the error
// "Autoplay: stuck in SCENE (no progress for 60 s, last: STEP)".
#include <memory>
#include <set>
#include <string>

#include "autoplay/Hand.h"
#include "autoplay/ScenePlayer.h"
#include "platform/app/AutoPlayer.h"
#include "platform/core/Random.h"

namespace game {

class Autoplay : public eng::AutoPlayer {
 public:
  /// Seconds a scene may go without progress before the player gives up.
  static constexpr double kStuckSeconds = 60.0;

  Autoplay(eng::Engine& engine, const eng::AutoplaySettings& settings);
  void beforeFrame(float seconds) override;
  bool finished() const override { return finished_; }
  const std::string& stuckIn() const override { return stuck_; }
  void restart(bool finishScene) override;

 private:
  /// A scene started (another one, or the same again): a fresh scene player, and a dessert counted when one ended.
  void enter(const std::string& scene);
  /// The next gestures: the settings popup closed (or now and then opened), else the scene's own.
  std::string plan();
  std::unique_ptr<ScenePlayer> playerFor(const std::string& scene);

  eng::Engine& engine_;
  eng::AutoplaySettings settings_;
  eng::Random random_;
  Hand hand_;
  std::unique_ptr<ScenePlayer> player_;
  std::string scene_;      // the active scene as last seen
  int loads_ = 0;          // the scene loads so far when it was entered: a reload is a new scene
  std::string lastPlayed_; // the last scene that was not the loading screen
  std::set<std::string> seen_;  // what the player did in this scene so far
  std::string last_;            // ... and the step it did last
  double progressAt_ = 0.0;
  double dessertStart_ = 0.0;
  int desserts_ = 0;
  bool finishScene_ = false;
  bool finished_ = false;
  std::string stuck_;
};

}  // namespace game
