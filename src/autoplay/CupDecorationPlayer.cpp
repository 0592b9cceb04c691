#include "autoplay/CupDecorationPlayer.h"

#include "platform/Engine.h"
#include "platform/input/InputInjector.h"
#include "platform/ui/Button.h"

namespace game {
namespace {

constexpr int kCups = 3;
constexpr int kCreams = 6;
constexpr const char* kBottle = "WippingCreamBottleDefault";

}  // namespace

CupDecorationPlayer::CupDecorationPlayer(const Seat& seat)
    : ScenePlayer(seat), cup_(random_.range(0, kCups)), creamsWanted_(random_.range(1, 4)) {}

std::string CupDecorationPlayer::chooseCup() {
  if (cupTapped_ && available("DoneTaskBtn")) {
    hand_.tapButton("DoneTaskBtn");
    hand_.wait(0.5f);
    return "cup done";
  }
  // The carousel shows one cup's button at a time; the left arrow brings the next number, the right one
  // the one before.
  int shown = -1;
  for (int c = 0; c < kCups && shown < 0; ++c)
    if (onScreen(c)) shown = c;
  if (shown >= 0 && shown != cup_) {
    const char* arrow = cup_ > shown ? "LeftBtn" : "RightBtn";
    if (available(arrow)) {
      hand_.tapButton(arrow);
      hand_.wait(0.6f);
      return std::string(arrow) + " to " + std::to_string(shown);
    }
    cup_ = shown;  // no way on: the cup there is will do
  }
  if (shown < 0) {
    hand_.wait(0.2f);
    return "wait";
  }
  hand_.tapButton("CupBtnPress", cup_);
  // The new cup drops in; Done shows once it has.
  hand_.until([this] { return available("DoneTaskBtn"); }, 2.0f);
  cupTapped_ = true;
  return "cup " + std::to_string(cup_);
}

bool CupDecorationPlayer::onScreen(int cup) const {
  eng::InputInjector input(hand_.engine());
  const eng::Button* b = input.button("CupBtnPress", cup);
  const auto px = b && b->interactable() ? input.screenOf(b->gameObject()) : std::nullopt;
  const eng::Vec2 screen = hand_.engine().screenSize();
  return px && px->x > 0 && px->x < screen.x && px->y > 0 && px->y < screen.y;
}

std::string CupDecorationPlayer::plan() {
  if (available("NextBtnPress")) {
    hand_.tapButton("NextBtnPress");
    hand_.wait(1.0f);
    return "next";
  }
  if (has(object(kBottle), "CupDecorationSceneDrag")) {
    hand_.drag(kBottle, {random_.range(-0.3f, 0.6f), random_.range(0.2f, 1.2f)}, random_.range(0.4f, 0.8f));
    // The bottle turns, hops over the cup and squirts; the cream buttons come back after.
    hand_.until([this] { return !has(object(kBottle), "CupDecorationSceneDrag"); }, 1.0f);
    hand_.wait(2.8f);
    return "squirt " + std::to_string(creams_);
  }
  bool creamStage = false;
  for (int i = 0; i < kCreams; ++i) creamStage = creamStage || available("CreamButtonPress", i);
  if (creamStage) {
    if (creams_ < creamsWanted_ || !available("DoneTaskBtn")) {
      hand_.tapButton("CreamButtonPress", random_.range(0, kCreams));
      // Its bottle flies in and can be dragged once it has.
      hand_.until([this] { return has(object(kBottle), "CupDecorationSceneDrag"); }, 3.0f);
      return "cream " + std::to_string(++creams_ % 8);
    }
    hand_.tapButton("DoneTaskBtn");
    hand_.wait(0.5f);
    return "creams done";
  }
  return chooseCup();
}

}  // namespace game
