#pragma once
// What the autoplay player knows of one scene: when the hand is free it looks
// at the scene as it is now (which buttons show, which tool can be dragged)
// and queues the next gestures. Nothing is remembered that the scene does not
// show, beyond the player's own choices, so it plays on from any state.
#include <string>
#include <string_view>

#include "autoplay/Hand.h"
#include "platform/core/Random.h"

namespace game {

/// What every scene player is handed.
struct Seat {
  Hand& hand;
  eng::Random& random;
  int fruit = 0;             // the fruit this dessert is for (the selection taps it)
  bool finishScene = false;  // only finishing the scene: never a Replay of a mini-game
  bool child = false;        // taps unaimed at a young child's pace (the mini-games)
};

class ScenePlayer {
 public:
  explicit ScenePlayer(const Seat& seat) : hand_(seat.hand), random_(seat.random), seat_(seat) {}
  virtual ~ScenePlayer() = default;
  /// Queues the next gestures (or a short wait); returns a name for what it does, which is new
  /// whenever the scene has moved on (the stuck check counts new names as progress).
  virtual std::string plan() = 0;

  /// The fruit number the scenes were given (the selection's choice).
  static int chosenFruit();

 protected:
  /// The active, interactable button bound to handler(arg).
  bool available(std::string_view handler, int arg = 0) const;
  /// The object, if active in the hierarchy.
  eng::GameObject* object(const std::string& path) const { return hand_.find(path); }
  /// Whether the object has an enabled component of that registered type.
  static bool has(const eng::GameObject* o, std::string_view type);
  /// The flow every mini-game shares: OK on the hint, then Next (now and then Replay) on the
  /// final popup. "" when neither shows.
  std::string miniGameFlow();
  bool chance(int oneIn) { return random_.range(0, oneIn) == 0; }

  Hand& hand_;
  eng::Random& random_;
  Seat seat_;
};

}  // namespace game
