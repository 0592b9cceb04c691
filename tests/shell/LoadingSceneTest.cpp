// The loading screen's way out when its target scene file exists but cannot
// be read, on a test engine over the game's assets with one broken scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/res/Assets.h"
#include "shell/LoadingScene.h"
#include "support/GameRun.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

TEST(LoadingScene, AnUnreadableTargetIsReportedAndLeadsBackToTheMainMenu) {
  test::TempDir root;
  fs::create_directories(root.path() / "scenes");
  for (const auto& entry : fs::directory_iterator(RT_TEST_ASSETS))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root.path() / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(fs::path(RT_TEST_ASSETS) / "scenes"))
    fs::create_symlink(entry.path(), root.path() / "scenes" / entry.path().filename());
  fs::create_symlink(fs::path(RT_FIXTURES) / "scenes" / "Truncated.json", root.path() / "scenes" / "Truncated.json");

  test::TestEngine e;
  eng::Assets::setRoot(root.path().string());
  game::LoadingScene::SceneName = "Truncated";
  ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
  e.seconds(4.1f);
  EXPECT_EQ(e->scenes.activeScene(), "MainMenu");
  EXPECT_TRUE(e.logged("Scene \"Truncated\" couldn't be loaded"));
  EXPECT_TRUE(e.logged("LoadingScene: \"Truncated\" couldn't be loaded; back to the main menu"));
}

}  // namespace
