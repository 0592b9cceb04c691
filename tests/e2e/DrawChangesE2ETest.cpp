// Drawing only what changed shows what drawing everything shows: the same
// screenshots, frame for frame, through the menu's idle swell, a popup over it,
// painting on the roll-making sheet and a scene switch; and an idle menu mostly
// draws nothing.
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

}  // namespace
