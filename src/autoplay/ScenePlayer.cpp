/*
 * Answers what scene players ask before they plan, reading buttons, components and the chosen
 * fruit afresh on each call, and queues the flow that ends a mini-game.
 */
#include "autoplay/ScenePlayer.h"

#include "platform/Engine.h"
#include "platform/input/InputInjector.h"
#include "platform/scene/Globals.h"
#include "platform/ui/Button.h"

namespace game {

bool ScenePlayer::available(std::string_view handler, int arg) const {
  const eng::Button* b = eng::InputInjector(hand_.engine()).button(handler, arg);
  return b && b->interactable();
}

bool ScenePlayer::has(const eng::GameObject* o, std::string_view type) {
  if (!o) return false;
  for (const auto& c : o->components())
    if (!c->removed() && c->enabled() && c->type() == type) return true;
  return false;
}

int ScenePlayer::chosenFruit() {
  eng::Globals::Value v;
  // A value that is missing or not an int counts as fruit 0.
  if (eng::Globals::get("SelectFlavourNumber", v))
    if (const int* n = std::get_if<int>(&v)) return *n;
  return 0;
}

std::string ScenePlayer::miniGameFlow() {
  if (available("OkBtn")) {
    hand_.lift();
    hand_.tapButton("OkBtn");
    return "ok";
  }
  // With both buttons showing, one call in six replays; with Replay alone it is taken, unless the
  // seat is only finishing the scene.
  const bool next = available("NextBtnPress"), replay = available("ReplayBtnPress");
  if (!next && !replay) return "";
  hand_.lift();
  // A child plays a game again now and then.
  if (replay && !seat_.finishScene && (!next || chance(6))) {
    hand_.tapButton("ReplayBtnPress");
    hand_.wait(1.0f);
    return "replay";
  }
  hand_.tapButton("NextBtnPress");
  hand_.wait(1.0f);
  return "next";
}

}  // namespace game
