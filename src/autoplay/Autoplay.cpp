#include "autoplay/Autoplay.h"

#include <cstdio>

#include "autoplay/CardsPlayer.h"
#include "autoplay/CatchPlayer.h"
#include "autoplay/CupDecorationPlayer.h"
#include "autoplay/FinalDecorationPlayer.h"
#include "autoplay/MenuPlayer.h"
#include "autoplay/MixingPlayer.h"
#include "autoplay/PickPlayer.h"
#include "autoplay/RollMakingPlayer.h"
#include "autoplay/SelectionPlayer.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputInjector.h"
#include "platform/ui/Button.h"

namespace game {
namespace {

constexpr int kFruits = 6;

}  // namespace

Autoplay::Autoplay(eng::Engine& engine, const eng::AutoplaySettings& settings)
    : engine_(engine), settings_(settings), random_(settings.seed), hand_(engine) {}

std::unique_ptr<ScenePlayer> Autoplay::playerFor(const std::string& scene) {
  const Seat seat{hand_, random_, (settings_.firstFruit + desserts_) % kFruits, finishScene_,
                  settings_.style == eng::AutoplayStyle::Child};
  if (scene == "MainMenu") return std::make_unique<MenuPlayer>(seat);
  if (scene == "FruitsSelectionScene") return std::make_unique<SelectionPlayer>(seat);
  if (scene == "AppleMiniGame") return std::make_unique<CatchPlayer>(seat, "Apple");
  if (scene == "FruitMiniGame" || scene == "PineAppleMiniGame") return std::make_unique<CatchPlayer>(seat, "Fruits");
  if (scene == "GrapesMiniGame")
    return std::make_unique<PickPlayer>(seat, std::vector<std::string>{"RedGraphes", "BlueGraphes"}, 3.0f);
  if (scene == "StrawbarryMiniGame") return std::make_unique<PickPlayer>(seat, std::vector<std::string>{"Strawberry"}, 3.59f);
  if (scene == "MixingScene") return std::make_unique<MixingPlayer>(seat);
  if (scene == "RollMakingScene") return std::make_unique<RollMakingPlayer>(seat);
  if (scene == "CardsMatchMiniGame") return std::make_unique<CardsPlayer>(seat);
  if (scene == "CupDecorationScene") return std::make_unique<CupDecorationPlayer>(seat);
  if (scene == "FinalDecorationScene") return std::make_unique<FinalDecorationPlayer>(seat);
  return nullptr;  // the loading screen, and any scene the player does not know: it waits
}

void Autoplay::enter(const std::string& scene) {
  hand_.clear();
  scene_ = scene;
  loads_ = engine_.scenes.loadCount();
  seen_.clear();
  last_.clear();
  progressAt_ = hand_.now();
  if (scene == "LoadingScene") {
    player_.reset();
    return;
  }
  if (scene == "FruitsSelectionScene") {
    if (lastPlayed_ == "FinalDecorationScene") {
      ++desserts_;
      char line[128];
      std::snprintf(line, sizeof line, "Autoplay: dessert %d done (fruit %d, %.1f s)", desserts_, ScenePlayer::chosenFruit(),
                    hand_.now() - dessertStart_);
      eng::logInfo(line);
      if (settings_.desserts > 0 && desserts_ >= settings_.desserts) {
        eng::logInfo("Autoplay: " + std::to_string(desserts_) + " desserts done");
        finished_ = true;
      }
    }
    dessertStart_ = hand_.now();
  }
  lastPlayed_ = scene;
  player_ = playerFor(scene);
}

void Autoplay::restart(bool finishScene) {
  finishScene_ = finishScene;
  stuck_.clear();
  // The scene is entered afresh: a new scene player that reads the scene as it is.
  enter(engine_.scenes.activeScene());
}

std::string Autoplay::plan() {
  eng::InputInjector input(engine_);
  if (const eng::Button* close = input.button("settingPanelClose", 0); close && close->interactable()) {
    hand_.tapButton("settingPanelClose");
    hand_.wait(0.3f);
    return "settings closed";
  }
  // Now and then a look at the settings: the panel open for a moment, then closed.
  if (player_ && random_.range(0, 60) == 0)
    if (const eng::Button* open = input.button("settingPanelOpen", 0); open && open->interactable()) {
      hand_.lift();
      hand_.tapButton("settingPanelOpen");
      hand_.wait(random_.range(0.4f, 1.5f));
      return "settings";
    }
  if (!player_) {
    hand_.wait(0.1f);
    return "wait";
  }
  return player_->plan();
}

void Autoplay::beforeFrame(float seconds) {
  const std::string& scene = engine_.scenes.activeScene();
  // A reload of the same scene (a mini-game's Replay) starts it afresh too: its steps are progress again.
  if (scene != scene_ || engine_.scenes.loadCount() != loads_) enter(scene);
  if (finished_ || !stuck_.empty()) return;
  hand_.update(seconds);
  if (hand_.idle()) {
    last_ = plan();
    if (seen_.insert(last_).second) progressAt_ = hand_.now();
    if (hand_.idle()) hand_.wait(0.1f);
  }
  if (hand_.now() - progressAt_ > kStuckSeconds) {
    stuck_ = scene_;
    char line[256];
    std::snprintf(line, sizeof line, "Autoplay: stuck in %s (no progress for %.0f s, last: %s)", scene_.c_str(), kStuckSeconds,
                  last_.c_str());
    eng::logError(line);
    hand_.clear();
  }
}

}  // namespace game
