// Drawing only what changed shows what drawing everything shows: the same
// screenshots, frame for frame, through the menu's idle swell, a popup over it,
// painting on the roll-making sheet and a scene switch; and an idle menu mostly
// draws nothing: its swell from pictures at fixed steps, each drawn when it changes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/Script.h"
#include "support/FileBytes.h"

namespace {

using test::GameRun;
using test::Script;

TEST(DrawChangesE2E, DrawingOnlyChangesShowsWhatDrawingEverythingShows) {
  test::TempDir dir;
  const char* const shots[] = {"menu", "menu-later", "settings", "painted", "back"};
  auto script = [&](const std::string& run) {
    Script s = test::AcceptedMenu();
    auto shot = [&](const char* name) {
      s.add(test::screenshot((dir.path() / (run + "-" + name + ".png")).string()));
    };
    s.add(test::stats(true));
    s.add(test::wait(1.0f));
    const int idle = s.add(test::stats());
    shot(shots[0]);
    s.add(test::wait(0.4f));
    shot(shots[1]);
    // The dark layer under a popup blends into what is under it: only within what is redrawn.
    s.add(test::click("settingPanelOpen"));
    s.add(test::wait(1.2f));
    shot(shots[2]);
    s.add(test::load("RollMakingScene"));
    s.add(test::wait(1.0f));
    s.add(test::click("SyrupBtn", 0));
    s.add(test::wait(0.5f));
    test::paint(s, 3);
    shot(shots[3]);
    s.add(test::load("MainMenu"));
    s.add(test::wait(0.3f));
    shot(shots[4]);
    return std::pair{s, idle};
  };
  const auto [all, allIdle] = script("all");
  GameRun everything(all.text(), dir.path() / "all", {"--draw-every-frame"});
  ASSERT_EQ(everything.status(), 0) << everything.dump();
  EXPECT_EQ(everything.reply(allIdle)["partFrames"], 0);
  EXPECT_EQ(everything.reply(allIdle)["unchangedFrames"], 0);

  const auto [changes, changesIdle] = script("changes");
  GameRun changed(changes.text(), dir.path() / "changes", {"--draw-every-frame", "--draw-changes"});
  ASSERT_EQ(changed.status(), 0) << changed.dump();
  const auto& idle = changed.reply(changesIdle);
  // A second of the idle menu: its swell drawn in part, most frames waiting for it to move a pixel.
  EXPECT_GT(idle["partFrames"].get<int>(), 5) << idle;
  EXPECT_GT(idle["unchangedFrames"].get<int>(), idle["drawnFrames"].get<int>() / 2) << idle;
  for (const char* name : shots) {
    SCOPED_TRACE(name);
    const std::string a = test::readBytes(dir.path() / (std::string("all-") + name + ".png"));
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == test::readBytes(dir.path() / (std::string("changes-") + name + ".png")));
  }
}

TEST(DrawChangesE2E, AnIdleMenuSwellsThroughAFewReadyStepsDrawingOnlyWhenOneChanges) {
  test::TempDir dir;
  Script s = test::AcceptedMenu();
  // Two of the slowest breath, each ended by a screenshot, which waits for the pictures asked for.
  for (int i = 0; i < 2; ++i) {
    s.add(test::wait(3.2f));
    s.add(test::screenshot((dir.path() / ("swell-" + std::to_string(i) + ".png")).string()));
  }
  const int made = s.add(test::stats(true));
  s.add(test::wait(3.2f));
  const int idle = s.add(test::stats());
  GameRun run(s.text(), dir.path() / "data", {"--draw-every-frame", "--draw-changes", "--size", "1080x1920"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  const auto& stepped = run.reply(made);
  const auto& later = run.reply(idle);
  // Every step was made in the first breaths: another asks for none, and the pictures stay few.
  EXPECT_EQ(later["pictures"], stepped["pictures"]) << later;
  EXPECT_LT(later["pictures"].get<int>(), 120) << later;
  // Nothing drawn whole (a blink's lid marks only its place), nothing drawn more often than a
  // step can wait for: at most about 20 times a second, the rest not drawn at all.
  const int drawn = later["drawnFrames"].get<int>(), part = later["partFrames"].get<int>();
  EXPECT_EQ(drawn, part + later["unchangedFrames"].get<int>()) << later;
  EXPECT_GT(part, 20) << later;
  EXPECT_LT(part, 3.2 * 24) << later;
}

TEST(DrawChangesE2E, UnderThePrivacyNoticeTheSwellHiddenByThePanelIsNotRedrawnYetShowsTheSame) {
  test::TempDir dir;
  // The first launch: the notice's panel over the swelling mascot and Play, the title beside it.
  auto run = [&](const std::string& name, std::vector<std::string> args) {
    Script s;
    for (int i = 0; i < 4; ++i) {
      s.add(test::wait(i == 0 ? 2.0f : 0.35f));
      s.add(test::screenshot((dir.path() / (name + std::to_string(i) + ".png")).string()));
    }
    args.insert(args.end(), {"--draw-every-frame", "--size", "720x1600"});
    GameRun game(s.text(), dir.path() / name, args);
    EXPECT_EQ(game.status(), 0) << game.dump();
  };
  run("all", {});
  run("changes", {"--draw-changes"});
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::string a = test::readBytes(dir.path() / ("all" + std::to_string(i) + ".png"));
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == test::readBytes(dir.path() / ("changes" + std::to_string(i) + ".png")));
  }
}

}  // namespace
