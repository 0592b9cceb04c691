// The font ships with the game: its text looks the same with the machine's fonts hidden, and a
// missing or damaged font is one console error while the game plays on without text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/DessertSteps.h"
#include "support/FileBytes.h"
#include "support/GameRun.h"
#include "support/Sandbox.h"
#include "support/Script.h"

namespace {

namespace fs = std::filesystem;
using test::GameRun;
using test::Script;

const char* const kFont = "fonts/Comfortaa-Bold.ttf";

// A fresh installation's menu past the splash: the privacy notice, the text a parent reads first,
// written to `shot`; then its OK and the menu played on to the fruit selection.
Script noticeThenPlay(const fs::path& shot, int& played) {
  Script s;
  s.add(test::wait(1.6f));
  s.add(R"({"cmd":"screenshot","path":")" + shot.string() + "\"}");
  s.add(test::click("PrivacyOkay"));
  played = s.add(R"({"cmd":"autoplay","scene":true,"timeout":60})");
  return s;
}

TEST(ShippedFont, TextDrawsTheSameWithTheSystemFontsHidden) {
  test::Sandbox sandbox;
  sandbox.hiddenFonts();
  if (const std::string why = sandbox.unavailable(); !why.empty()) GTEST_SKIP() << why;
  test::TempDir dir;
  int played = 0;
  const GameRun hidden(noticeThenPlay(dir.path() / "hidden.png", played).text(), dir.path() / "hidden", {},
                       test::GameProcess::kDefaultLimit, sandbox.launcher());
  EXPECT_EQ(hidden.status(), 0) << hidden.dump().substr(0, 4000);
  EXPECT_EQ(hidden.reply(played), true);
  EXPECT_EQ(hidden.logged("", "error"), 0) << hidden.dump().substr(0, 4000);
  const GameRun usual(noticeThenPlay(dir.path() / "usual.png", played).text(), dir.path() / "usual");
  EXPECT_EQ(usual.status(), 0);
  // The same pixels: nothing of the text came from the machine.
  const std::string shot = test::readBytes(dir.path() / "hidden.png");
  ASSERT_FALSE(shot.empty());
  EXPECT_EQ(shot, test::readBytes(dir.path() / "usual.png"));
  // And there was text to lose: without the font the notice looks otherwise.
  test::Sandbox without;
  fs::remove(without.copyAssets(dir.path() / "assets") / kFont);
  const GameRun blank(noticeThenPlay(dir.path() / "blank.png", played).text(), dir.path() / "blank", {},
                      test::GameProcess::kDefaultLimit, without.launcher());
  EXPECT_EQ(blank.status(), 0);
  EXPECT_NE(shot, test::readBytes(dir.path() / "blank.png"));
}

struct Faulty {
  const char* name;
  std::function<void(const fs::path&)> damage;
  const char* error;  // after "Font FILE "
};

void PrintTo(const Faulty& f, std::ostream* os) { *os << f.name; }

const Faulty kFaulty[] = {
    {"Missing", [](const fs::path& f) { fs::remove(f); }, "is missing or unreadable: text is not drawn"},
    {"Empty", [](const fs::path& f) { test::writeBytes(f, ""); }, "is missing or unreadable: text is not drawn"},
    {"NotAFont", [](const fs::path& f) { test::writeBytes(f, std::string(4096, 'x')); }, "cannot be used ("},
    {"AFolder",
     [](const fs::path& f) {
       fs::remove(f);
       fs::create_directory(f);
     },
     "is missing or unreadable: text is not drawn"},
};

class FaultyFont : public ::testing::TestWithParam<Faulty> {};

TEST_P(FaultyFont, IsOneConsoleErrorNamingItAndTheGamePlaysOn) {
  const Faulty& f = GetParam();
  test::TempDir dir;
  test::Sandbox assets;
  const fs::path font = assets.copyAssets(dir.path() / "assets") / kFont;
  f.damage(font);
  int played = 0;
  const GameRun run(noticeThenPlay(dir.path() / "shot.png", played).text(), dir.path() / "data", {},
                    test::GameProcess::kDefaultLimit, assets.launcher());
  EXPECT_EQ(run.status(), 0) << run.dump().substr(0, 4000);
  EXPECT_EQ(run.reply(played), true) << run.error(played);
  EXPECT_EQ(run.logged("", "error"), 1) << run.dump().substr(0, 4000);
  EXPECT_EQ(run.logged("Font " + font.string() + " " + f.error, "error"), 1) << run.dump().substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(ShippedFont, FaultyFont, ::testing::ValuesIn(kFaulty),
                         [](const ::testing::TestParamInfo<Faulty>& p) { return std::string(p.param.name); });

}  // namespace
