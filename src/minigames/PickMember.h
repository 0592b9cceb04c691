#pragma once
// The two picking games (grapes, strawberries) are one design: fruit hangs
// above a basket that sweeps by itself, a tap drops it, the basket catches it
// or it is lost. This row of the members table is everything that differs.
#include <array>
#include <string_view>

namespace game {

struct PickMember {
  std::string_view scene;         // the scene the member lives in
  std::string_view controller;    // component type names of the member's four classes
  std::string_view basket;
  std::string_view tap;
  std::string_view collect;
  std::string_view tapHandler;    // the tap class's handler, bound to a tap on its fruit
  std::string_view collectField;  // the zone class's controller field
  std::string_view listField;     // the controller's list of hanging fruit
  std::string_view shapesField;   // the controller's squashed pictures, one per tag (empty: none)
  std::array<std::string_view, 2> tags;  // the fruit's tags (an empty second: one tag)
  std::string_view fruitWord;     // for console warnings
  float step;                     // added to the bar per catch
  float goal;                     // a fill at least this wins
  float sweepBound;               // the basket turns once strictly beyond +-sweepBound
  bool sweepOnFrames;             // the sweep is computed every frame (it lands on physics steps anyway)
  bool showBanner;                // the advert banner is shown, not hidden
  std::string_view floor;         // a solid floor that squashes the fruit (empty: none)
  std::string_view missZone;      // a trigger zone that takes missed fruit (empty: none)
  std::array<std::string_view, 3> branches;  // objects whose child counts are logged at start
  bool lineBeforeRating;          // "Next Scene" is printed before the rating prompt, not after
};

/// The members table.
inline constexpr PickMember kGrapesMember{"GrapesMiniGame",
                                          "GraphsMiniGame",
                                          "GraphsBasket",
                                          "GraphsBtn",
                                          "GraphsCollect",
                                          "GraphsCollect",
                                          "graphsMiniGame",
                                          "allGraphs",
                                          "GraphsShape",
                                          {"BlueGraphes", "RedGraphes"},
                                          "bunches",
                                          0.02f,
                                          0.997f,
                                          3.0f,
                                          false,
                                          false,
                                          "Floor",
                                          "",
                                          {"Branch1", "Branch1 (1)", "Branch1 (2)"},
                                          false};
inline constexpr PickMember kStrawberryMember{"StrawbarryMiniGame",
                                              "StrawbarryMiniGame",
                                              "StrawbarryBasket",
                                              "StrawbarryCollect",
                                              "StrawbarryInBasket",
                                              "StrawbarryBtnCollect",
                                              "strawbarryMiniGame",
                                              "allStrabarries",
                                              "",
                                              {"Strawberry", ""},
                                              "strawberries",
                                              0.1f,
                                              1.0f,
                                              3.59f,
                                              true,
                                              true,
                                              "",
                                              "OutsideCollider",
                                              {},
                                              true};

/// What both members share.
namespace picking {
inline constexpr float kMoveSpeed = 2.0f;      // the basket, units per second
inline constexpr float kDropSpeed = -5.0f;     // a tapped fruit's vertical velocity
inline constexpr float kHintDelay = 0.5f;
inline constexpr std::string_view kZoneName = "FruitsCollect";

/// The index of `tag` among the member's tags, or -1.
constexpr int tagIndex(const PickMember& m, std::string_view tag) {
  for (int i = 0; i < 2; ++i)
    if (!m.tags[i].empty() && m.tags[i] == tag) return i;
  return -1;
}

/// How many catches from an empty bar reach the goal, adding the step in single
/// precision as the bar does (0.02 fifty times is 0.9999996, 0.1 ten times 1.0000001).
constexpr int catchesToWin(float step, float goal) {
  float fill = 0.0f;
  int n = 0;
  while (fill < goal && n < 100000) {
    fill = fill + step < 1.0f ? fill + step : 1.0f;  // the image holds its fill within 0..1
    ++n;
  }
  return n;
}
}  // namespace picking

}  // namespace game
