// Rolled Treats: a dessert-making game for small children.
#include "platform/app/App.h"

int main(int argc, char** argv) {
  eng::App app;
  eng::GameConfig game;
  game.firstScene = "MainMenu";
  game.splashPrefab = "Splash";
  return app.run(argc, argv, game);
}
