// The pictures of a scene left behind are freed: after a trip through another
// scene and back, the game holds the pictures it held before the trip.
#include <gtest/gtest.h>

#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using test::GameRun;
using test::Script;

TEST(SpriteReleaseE2E, AScenesPicturesGoWhenTheGameLeavesIt) {
  for (const char* away : {"FruitMiniGame", "RollMakingScene"}) {
    SCOPED_TRACE(away);
    test::TempDir dir;
    Script s = test::AcceptedMenu();
    const int before = s.add(R"({"cmd":"stats"})");
    s.add(std::string(R"({"cmd":"load","scene":")") + away + R"("})");
    s.add(R"({"cmd":"wait","seconds":1})");
    const int there = s.add(R"({"cmd":"stats"})");
    s.add(R"({"cmd":"load","scene":"MainMenu"})");
    s.add(R"({"cmd":"wait","seconds":1.6})");
    const int back = s.add(R"({"cmd":"stats"})");
    GameRun run(s.text(), dir.path(), {"--draw-every-frame"});
    ASSERT_EQ(run.status(), 0) << run.dump();
    const int menu = run.reply(before).value("pictures", -1);
    EXPECT_GT(menu, 0);
    EXPECT_GT(run.reply(there).value("pictures", -1), 0);
    EXPECT_EQ(run.reply(back).value("pictures", -1), menu) << run.dump();
  }
}

}  // namespace
