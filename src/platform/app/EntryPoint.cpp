// The program's entry point. It is the engine's because it includes SDL_main.h: where a platform
// starts the program itself, SDL renames main (Android's activity calls SDL_main); on Linux it
// stays main.
#include <SDL_main.h>

#include "platform/app/App.h"

int main(int argc, char* argv[]) {
  eng::App app;
  return app.run(argc, argv, eng::gameConfig());
}
