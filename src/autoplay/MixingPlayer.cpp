#include "autoplay/MixingPlayer.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace game {
namespace {

constexpr const char* kDrag = "MixingSceneDrag";
const char* const kFlavourBottle[6] = {"StrawbaryFlavorBottle", "MangoFlavorBottle", "PineappleFlavorBottle",
                                       "MixFruitFlavorBottle",  "GrapesFlavorBottle", "AppleFlavorBottle"};

struct Tool {
  std::string name;
  eng::Vec2 drop;  // where on the plate it is let go
};

}  // namespace

void MixingPlayer::stir() {
  const eng::GameObject* scraper = object("Scraper");
  hand_.holdAt(scraper->position());
  // Round and round over the plate, one move a frame, until the mix is done and the scraper leaves.
  auto frame = std::make_shared<int>(0);
  const float turn = random_.range(0.5f, 1.1f);
  hand_.follow(
      [frame, turn] {
        const float a = static_cast<float>((*frame)++) * turn;
        return eng::Vec2{-0.4f + 1.6f * std::cos(a), -1.5f + 0.6f * std::sin(a)};
      },
      720, [this] { return !has(object("Scraper"), kDrag); });
  hand_.lift();
}

std::string MixingPlayer::plan() {
  if (available("NextBtnPress")) {
    hand_.tapButton("NextBtnPress");
    hand_.wait(1.0f);
    return "next";
  }
  if (has(object("Scraper"), kDrag)) {
    stir();
    return "stir";
  }
  const int fruit = chosenFruit() >= 0 && chosenFruit() < 6 ? chosenFruit() : 0;
  const Tool tools[] = {{kFlavourBottle[fruit], {-0.5f, -1.3f}},
                        {"Fruits" + std::to_string(fruit), {0.4f, -1.4f}},
                        {"SugarBowl", {-0.4f, -1.4f}},
                        {"MilkBottle", {-1.0f, -1.4f}}};
  for (const Tool& t : tools)
    if (has(object(t.name), kDrag)) {
      hand_.drag(t.name, t.drop, random_.range(0.6f, 1.2f));
      // The tool pours and hops home before the next one is handed over.
      hand_.until([this, name = t.name] { return !has(object(name), kDrag); }, 1.0f);
      hand_.wait(0.3f);
      return "pour " + t.name;
    }
  if (has(object("MilkBottleLid"), "MilkBottleLid")) {
    hand_.tapObject("MilkBottleLid");
    hand_.wait(0.5f);
    return "lid";
  }
  hand_.wait(0.2f);
  return "wait";
}

}  // namespace game
