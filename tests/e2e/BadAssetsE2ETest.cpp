// The game started on a damaged copy of its assets: it warns, draws what it
// can and ends normally, also under the sanitizers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/FileBytes.h"

namespace fs = std::filesystem;

namespace {

class BadAssetsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(RT_TEST_ASSETS, assets(), fs::copy_options::recursive);
    setenv("RT_ASSETS", assets().c_str(), 1);
  }
  void TearDown() override { unsetenv("RT_ASSETS"); }

  fs::path assets() const { return dir_.path() / "assets"; }
  void write(const std::string& relative, const std::string& text) const {
    std::ofstream(assets() / relative, std::ios::trunc) << text;
  }
  // Runs the main menu: `first` as line 1, then a screenshot, which draws everything it shows.
  test::GameRun runMainMenu(const std::string& first) const {
    return test::GameRun(first + "\n{\"cmd\":\"screenshot\",\"path\":\"" + (dir_.path() / "shot.png").string() + "\"}\n",
                         dir_.path() / "data");
  }

  // The screenshot of a run of runMainMenu, as bytes.
  std::string shotBytes(const test::GameRun& run) const {
    EXPECT_EQ(run.status(), 0) << run.dump();
    return test::readBytes(dir_.path() / "shot.png");
  }

  test::TempDir dir_;
};

TEST_F(BadAssetsE2E, MissingSoundAndUnreadableSvgAreReportedAndTheRunEndsNormally) {
  fs::remove(assets() / "sounds" / "BgMusic.json");
  // Its only <svg> tag is in a comment: there is no picture to rasterise.
  write("sprites/MainMenu/TitleBanner.svg", "<!-- <svg width=\"100\" height=\"100\"> -->\n");
  // Sounds are made one after another in the background: the missing one may come late.
  const test::GameRun run = runMainMenu(R"({"cmd":"wait_until","log":"Sound clip \"BgMusic\" not found","timeout":600})");
  EXPECT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.logged("Sound clip \"BgMusic\" not found", "error"), 1) << run.dump();
  EXPECT_EQ(run.logged("\"MainMenu/TitleBanner\" not found", "error"), 1) << run.dump();
  EXPECT_TRUE(run.reply(2).is_boolean()) << run.dump();
}

TEST_F(BadAssetsE2E, HugeSvgCanvasIsDrawnAtAScreensSizeWithAWarningNamingTheFile) {
  write("sprites/MainMenu/Mascot.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000000\" height=\"1000000\" viewBox=\"0 0 10 10\">"
        "<rect width=\"10\" height=\"10\" fill=\"#f80\"/></svg>\n");
  const test::GameRun run = runMainMenu(test::wait(1.0f));
  EXPECT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.logged("declares a 1000000x1000000 canvas; using at most 4096 pixels: " +
                           (assets() / "sprites/MainMenu/Mascot.svg").string(),
                       "warning"),
            1)
      << run.dump();
  EXPECT_TRUE(run.reply(2).is_boolean()) << run.dump();
}

// A missing interface picture draws nothing, as a missing world sprite does: the menu looks exactly
// as it does with an empty picture in its place, not with a white box.
TEST_F(BadAssetsE2E, AMissingInterfacePictureIsReportedAndDrawsNothing) {
  const std::string script = R"({"cmd":"pref","set":"Privacy","int":1})"
                             "\n"
                             R"({"cmd":"load","scene":"MainMenu"})"
                             "\n"
                             R"({"cmd":"wait","seconds":1.6})";
  write("sprites/MainMenu/TitleBanner.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"940\" height=\"380\"/>\n");
  const std::string empty = shotBytes(runMainMenu(script));
  fs::remove(assets() / "sprites" / "MainMenu" / "TitleBanner.svg");
  fs::remove_all(dir_.path() / "data");
  const test::GameRun run = runMainMenu(script);
  EXPECT_EQ(run.status(), 0) << run.dump();
  EXPECT_GE(run.logged("sprite \"MainMenu/TitleBanner\" not found", "error"), 1) << run.dump();  // at launch and at the reload
  EXPECT_FALSE(empty.empty());
  EXPECT_TRUE(shotBytes(run) == empty) << "the missing picture drew something";
}

}  // namespace
