#pragma once
// The six topping categories of the final decoration are one design: this row
// of the categories table is everything that differs between them. The order
// of the rows is the category number the side bar's buttons pass.
#include <array>
#include <string_view>

namespace game {

struct ToppingCategory {
  std::string_view itemHandler;      // the item buttons' handler, passing the item number
  std::string_view numberField;      // the item chosen last, a field of the controller
  std::string_view buttonsField;     // the item buttons, in item-number order
  std::string_view pressRenderer;    // takes the item at the press
  std::string_view landingRenderer;  // takes the item at the landing event
  std::string_view spritePrefix;     // the item's picture on the cup, followed by its number
  std::string_view cupClip;          // the cup's clip that brings the item down
  std::string_view landingEvent;     // events of that clip
  std::string_view releaseEvent;
  bool spriteBeforeClip;             // the press sets the picture, then plays the clip (or the other way round)
};

/// The categories table.
inline constexpr std::array<ToppingCategory, 6> kToppingCategories{{
    {"CandiesBtn", "FinalCandyNum", "AllCandiesButtons", "CandyDefault", "Candy",
     "FinalDecorationScene/BowlItems/CandiesOnBowl/", "CupCandyAnim", "CandyAnimPlay", "CandiesButtonsAl", true},
    {"FruitsBtn", "FinalFruitNum", "AllFruitsButtons", "FruitDefault", "Fruit",
     "FinalDecorationScene/BowlItems/FruitsOnBowl/", "CupFruitAnim", "FruitAnimPlay", "FruitsButtonsAl", false},
    {"JelliesBtn", "FinalJellyNum", "AllJelliesButtons", "JellyDefault", "Jelly",
     "FinalDecorationScene/BowlItems/JelliesOnBowl/", "CupJellyAnim", "JellyAnimPlay", "JelliesButtonsAl", false},
    {"MacaroonsBtn", "FinalMacaroonNum", "AllMacaroonsButtons", "MacaroonDefault", "Macaroon",
     "FinalDecorationScene/BowlItems/MacaroonsOnBowl/", "CupMacaroomAnim", "MacaroonAnimPlay", "MacaroonButtonsAl", false},
    {"SprinklesBtn", "FinalSprinklesNum", "AllSprinklesButtons", "SprinklesDefault", "Sprinkles",
     "FinalDecorationScene/BowlItems/SprinklesOnBowl/", "CupSprinklesAnim", "SprinklesAnimPlay", "SprinklesButtonsAl",
     false},
    {"WafferSticksBtn", "FinalWefferStickNum", "AllWaffersSticksButtons", "WafferSticksDefault", "WafferSticks",
     "FinalDecorationScene/BowlItems/WafferSticksOnBowl/", "CupWeffersAnim", "WeffersAnimPlay", "WeffersButtonsAl",
     false},
}};

}  // namespace game
