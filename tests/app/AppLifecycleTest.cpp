// The app's background handling in process: SDL's event filter called from
// another thread (as Android's UI thread does) while the game uses the store,
// and what the main loop applies afterwards.
#include "platform/app/AppLifecycle.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/TestEngine.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

void send(eng::AppLifecycle& life, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  EXPECT_EQ(eng::AppLifecycle::filter(&life, &e), 0) << "an app event left in the queue";
}

TEST(AppLifecycle, TheFilterSavesFromAnotherThreadWhileTheGameWritesTheStore) {
  test::TestEngine e;
  // A folder in the file's place makes every save fail, so every flush of the filter writes the whole store.
  fs::create_directory(e.dir() / "settings.json");
  eng::AppLifecycle life(*e);
  std::atomic<bool> done{false};
  std::atomic<int> trips{0};
  std::thread ui([&] {
    while (!done.load()) {
      send(life, SDL_APP_WILLENTERBACKGROUND);
      send(life, SDL_APP_DIDENTERFOREGROUND);
      trips.fetch_add(1);
    }
  });
  constexpr int kKeys = 300;
  for (int i = 0; i < kKeys; ++i) e->store.setInt("key" + std::to_string(i), i);
  while (trips.load() < 2) std::this_thread::yield();
  done = true;
  ui.join();
  fs::remove(e.dir() / "settings.json");
  send(life, SDL_APP_WILLENTERBACKGROUND);  // the save that now works
  const std::string text = test::readBytes(e.dir() / "settings.json");
  for (int i = 0; i < kKeys; ++i) {
    ASSERT_EQ(e->store.getInt("key" + std::to_string(i)), i);
    ASSERT_NE(text.find("\"key" + std::to_string(i) + "\": " + std::to_string(i)), std::string::npos) << i;
  }
}

TEST(AppLifecycle, TheMainLoopPausesOnItsNextFrameAndRestartsItsClockOnReturn) {
  test::TestEngine e;
  eng::AppLifecycle life(*e);
  EXPECT_FALSE(life.apply());
  send(life, SDL_APP_WILLENTERBACKGROUND);
  EXPECT_FALSE(e->audio.paused()) << "the filter touched the audio on its own thread";
  EXPECT_TRUE(life.apply());
  EXPECT_TRUE(e->audio.paused());
  EXPECT_FALSE(life.takeReturn());
  send(life, SDL_APP_WILLENTERFOREGROUND);
  EXPECT_FALSE(life.apply());
  EXPECT_FALSE(e->audio.paused());
  EXPECT_TRUE(life.takeReturn());
  EXPECT_FALSE(life.takeReturn());
  // A trip to the background and back that the loop never saw (the system held it meanwhile).
  send(life, SDL_APP_DIDENTERBACKGROUND);
  send(life, SDL_APP_DIDENTERFOREGROUND);
  EXPECT_FALSE(life.apply());
  EXPECT_TRUE(life.takeReturn());
  EXPECT_TRUE(e.logged("App in the background"));
  // Other events pass.
  SDL_Event other{};
  other.type = SDL_MOUSEMOTION;
  EXPECT_EQ(eng::AppLifecycle::filter(&life, &other), 1);
}

// Low memory comes on Android's UI thread, a render reset from the renderer: each is noted by the
// filter, leaves the queue, and is taken once by the main loop however often it came meanwhile.
TEST(AppLifecycle, LowMemoryAndARenderResetWaitForTheMainLoopAndAreTakenOnce) {
  test::TestEngine e;
  eng::AppLifecycle life(*e);
  EXPECT_FALSE(life.takeLowMemory());
  EXPECT_FALSE(life.takeRenderReset());
  std::thread ui([&] {
    send(life, SDL_APP_LOWMEMORY);
    send(life, SDL_APP_LOWMEMORY);
  });
  ui.join();
  EXPECT_TRUE(life.takeLowMemory());
  EXPECT_FALSE(life.takeLowMemory());
  EXPECT_FALSE(life.takeRenderReset());
  for (const Uint32 type : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
    send(life, type);
    EXPECT_TRUE(life.takeRenderReset()) << type;
    EXPECT_FALSE(life.takeRenderReset()) << type;
  }
  EXPECT_FALSE(life.takeLowMemory());
  EXPECT_FALSE(life.apply()) << "news is not a trip to the background";
}

}  // namespace
