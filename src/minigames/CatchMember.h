#pragma once
// The three catching games (apple, mixed fruit, pineapple) are one design:
// this row of the members table is everything that differs between them.
#include <string_view>

namespace game {

struct CatchMember {
  std::string_view scene;          // the scene the member lives in
  std::string_view controller;     // component type names of the member's five classes
  std::string_view basket;
  std::string_view collect;
  std::string_view destroy;
  std::string_view generate;
  std::string_view collectField;   // the controller field name of each small class
  std::string_view destroyField;
  std::string_view generateField;
  std::string_view spawnMethod;    // the spawner's repeating handler
  float maxWidth;                  // the basket's x stays within +-maxWidth
  std::string_view addTag;         // a catch with this tag adds a step
  std::string_view subtractTag;    // ... and with this one takes a step away (empty: none)
  bool innerLine;                  // a console line "Inner" at every trigger contact
};

/// The members table.
inline constexpr CatchMember kAppleMember{"AppleMiniGame", "AppleMiniGame", "AppleBasketController", "AppleCollect",
                                          "AppleDestroy", "AppleGenerate", "appleMiniGame", "appleMiniGame",
                                          "appleMiniGame", "AppleGen", 3.6f, "Apple", "", false};
inline constexpr CatchMember kFruitMember{"FruitMiniGame", "FruitMiniGame", "BasketController", "FruitCollect",
                                          "FruitDestroy", "FruitsGenerate", "fruitMiniGame", "fruitMiniGame",
                                          "fruitMiniGame", "FruitGenerate", 3.6f, "Fruits", "MessyFruits", false};
inline constexpr CatchMember kPineMember{"PineAppleMiniGame", "PineMiniGame", "PineappleBasketController",
                                         "PineappleCollect", "PineappleFruitDestroy", "PineappleGenerate",
                                         "pineMiniGame", "pineMiniGame", "pineappleMiniGame", "FruitGenerate", 3.0f,
                                         "Fruits", "MessyFruits", true};

/// What every member shares.
namespace catching {
inline constexpr float kStep = 0.1f;
inline constexpr float kFillSeconds = 0.2f;
inline constexpr float kBasketY = -3.29f;
inline constexpr float kSpawnY = 13.5f;
inline constexpr float kSpawnHalfWidth = 4.11f;
inline constexpr float kRemoveBelowY = -19.0f;
inline constexpr float kFirstSpawn = 0.5f;
inline constexpr float kSpawnPeriod = 1.0f;
inline constexpr float kHintDelay = 0.5f;
inline constexpr std::string_view kZoneName = "FruitsCollect";
}  // namespace catching

}  // namespace game
