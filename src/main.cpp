// Rolled Treats: a dessert-making game for small children. The program starts in the engine's entry
// point (platform/app/EntryPoint.cpp), which runs what the game sets up here.
#include "autoplay/Autoplay.h"
#include "platform/app/App.h"

eng::GameConfig eng::gameConfig() {
  GameConfig game;
  game.firstScene = "MainMenu";
  game.splashPrefab = "Splash";
  game.autoplay = [](Engine& engine, const AutoplaySettings& settings) -> std::unique_ptr<AutoPlayer> {
    return std::make_unique<game::Autoplay>(engine, settings);
  };
  return game;
}
