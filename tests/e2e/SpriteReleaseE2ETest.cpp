// The pictures of a scene left behind are freed: after trips through another
// scene and back, the game holds the pictures it held before the first trip,
// and every visit holds what the first visit held.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using test::GameRun;
using test::Script;

TEST(SpriteReleaseE2E, AScenesPicturesGoWhenTheGameLeavesIt) {
  constexpr int kTrips = 3;
  // As on a busy machine: loads are held while pictures come late, which must change nothing held.
  // Not drawn, frames that pick their pictures free them the same way (the soak run's memory).
  const std::vector<std::vector<std::string>> ways{{"--draw-every-frame", "--slow-raster", "30"}, {"--pick-undrawn"}};
  for (const auto& [away, options] : {std::pair{"FruitMiniGame", ways[0]}, {"RollMakingScene", ways[0]},
                                      {"FruitMiniGame", ways[1]}, {"RollMakingScene", ways[1]}}) {
    SCOPED_TRACE(std::string(away) + " " + options[0]);
    test::TempDir dir;
    Script s = test::AcceptedMenu();
    // Headless time runs on without waiting for pictures: undrawn, a scene can be left while its
    // pictures are still being made, and those go only at the next switch. A screenshot waits for
    // them, as a second of a device's real time would.
    const bool undrawn = options[0] == "--pick-undrawn";
    auto settled = [&] {
      if (undrawn) s.add(test::screenshot((dir.path() / "settled.png").string()));
      return s.add(test::stats());
    };
    const int before = settled();
    std::vector<int> there, back;
    for (int trip = 0; trip < kTrips; ++trip) {
      s.add(std::string(R"({"cmd":"load","scene":")") + away + R"("})");
      s.add(test::wait(1.0f));
      there.push_back(settled());
      s.add(test::load("MainMenu"));
      s.add(test::wait(1.6f));
      back.push_back(settled());
    }
    GameRun run(s.text(), dir.path(), options);
    ASSERT_EQ(run.status(), 0) << run.dump();
    const auto& menu = run.reply(before);
    EXPECT_GT(menu.value("pictures", -1), 0);
    EXPECT_GT(run.reply(there[0]).value("pictures", -1), 0);
    // Undrawn, whether a sprite steady at an odd size got its own picture yet depends on when its
    // first one came: one picture either way, never a scene's worth.
    const int slack = undrawn ? 1 : 0;
    for (int trip = 0; trip < kTrips; ++trip) {
      SCOPED_TRACE(trip);
      const nlohmann::json& out = run.reply(there[trip]);
      const nlohmann::json& home = run.reply(back[trip]);
      EXPECT_NEAR(out["pictures"].get<int>(), run.reply(there[0])["pictures"].get<int>(), slack);
      // The menu's first visit made its swells' steps as they came; each visit back asks for all
      // it showed: the visits back hold the same.
      const nlohmann::json& firstHome = run.reply(back[0]);
      EXPECT_NEAR(home["pictures"].get<int>(), firstHome["pictures"].get<int>(), slack) << run.dump();
      if (!undrawn) {
        EXPECT_EQ(out["pictureMb"], run.reply(there[0])["pictureMb"]);
        EXPECT_EQ(home["pictureMb"], firstHome["pictureMb"]);
      }
    }
  }
}

TEST(SpriteReleaseE2E, TheLoadingScreenFreesTheMenusPicturesOnItsFirstFrame) {
  test::TempDir dir;
  Script s = test::AcceptedMenu();
  s.add(R"({"cmd":"click","handler":"PlayBtn"})");
  s.add(R"({"cmd":"wait_until","scene":"LoadingScene","timeout":2})");
  const int in = s.add(R"({"cmd":"stats"})");
  s.add(R"({"cmd":"wait","frames":1})");
  const int first = s.add(R"({"cmd":"stats"})");
  s.add(R"({"cmd":"wait","seconds":1})");
  const int later = s.add(R"({"cmd":"stats"})");
  GameRun run(s.text(), dir.path(), {"--draw-every-frame"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  // The menu's pictures go once the loading screen has shown a frame, not frames later with the
  // next scene's already coming in beside them.
  EXPECT_LT(run.reply(first)["pictureMb"].get<double>(), run.reply(in)["pictureMb"].get<double>()) << run.dump();
  EXPECT_GT(run.reply(later)["pictures"].get<int>(), 0);
}

TEST(SpriteReleaseE2E, ThePictureOfASpriteTheSceneStoppedDrawingGoesAndIsNotAskedForAgain) {
  // The splash fades from over the menu: its picture, as large as the screen, goes soon after,
  // at the desktop's size and a phone's alike, and the menu's next visit does not ask for it.
  for (const char* size : {"540x960", "1080x1920"}) {
    SCOPED_TRACE(size);
    test::TempDir dir;
    Script s;
    const int under = s.add(test::stats());  // the first frame: the splash over the menu
    s.add(test::wait(3.0f));
    const int gone = s.add(test::stats());
    s.add(test::load("FruitsSelectionScene"));
    s.add(test::wait(1.0f));
    s.add(test::load("MainMenu"));
    s.add(test::waitFrames(2));
    const int back = s.add(test::stats());
    GameRun run(s.text(), dir.path(), {"--draw-every-frame", "--size", size});
    ASSERT_EQ(run.status(), 0) << run.dump();
    // The menu's swells make the pictures of their steps meanwhile: the pictures of half a screen
    // or more are the measure, the menu's background beside the splash.
    const int withSplash = run.reply(under)["screenPictures"], without = run.reply(gone)["screenPictures"];
    EXPECT_GE(withSplash, 2) << run.reply(under);
    EXPECT_EQ(without, withSplash - 1) << "the splash's picture is still held";
    EXPECT_EQ(run.reply(back)["screenPictures"], without) << "the splash's picture is asked for again";
  }
}

}  // namespace
