// Rolled Treats: a dessert-making game for small children.
#include "autoplay/Autoplay.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
  eng::App app;
  eng::GameConfig game;
  game.firstScene = "MainMenu";
  game.splashPrefab = "Splash";
  game.autoplay = [](eng::Engine& engine, const eng::AutoplaySettings& settings) -> std::unique_ptr<eng::AutoPlayer> {
    return std::make_unique<game::Autoplay>(engine, settings);
  };
  return app.run(argc, argv, game);
}
