// The loading screen's way out when its target scene file exists but cannot
// be read, on a test engine over the game's assets with one broken scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/res/Assets.h"
#include "shell/LoadingScene.h"
#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/Script.h"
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

// What the driver sees the moment the scene is there is what its first frame draws: no default look
// swapped a frame later, no background still at its file scale.
TEST(LoadingScene, TheFirstFrameAlreadyShowsTheLookItKeepsWithTheBackgroundCoveringTheScreen) {
  struct Case {
    const char* network;
    bool advert;
  };
  for (const Case c : {Case{"online", true}, Case{"offline", false}}) {
    test::TempDir dir;
    test::Script s = test::AcceptedMenu();
    s.add(test::click("PlayBtn"));
    s.add(test::waitForScene("LoadingScene", 3.0f));
    const int ad = s.add(test::query("loadingAd"));
    const int plain = s.add(test::query("loading"));
    const int bg = s.add(test::query("Bg"));
    s.add(test::screenshot((dir.path() / "first.png").string()));
    s.add(test::waitFrames(5));
    const int adLater = s.add(test::query("loadingAd"));
    const int bgLater = s.add(test::query("Bg"));
    s.add(test::screenshot((dir.path() / "later.png").string()));
    test::GameRun run(s.text(), dir.path(), {"--network", c.network});
    ASSERT_EQ(run.status(), 0) << run.dump();
    EXPECT_EQ(run.reply(ad)["activeInHierarchy"], c.advert) << c.network << run.dump();
    EXPECT_EQ(run.reply(plain)["activeInHierarchy"], !c.advert) << c.network;
    EXPECT_EQ(run.reply(adLater)["activeInHierarchy"], c.advert) << c.network;
    EXPECT_EQ(run.reply(bg)["lossyScale"], run.reply(bgLater)["lossyScale"]) << c.network;
    EXPECT_NE(run.reply(bg)["lossyScale"], nlohmann::json::array({1.0, 1.0})) << "the background was never fitted";
  }
}

}  // namespace
