// The menu, its privacy notice, the exit prompt, the parental gate and a mini-game's end popup in
// the scripts that need fonts of their own: each label says its text's language, and what it
// draws fits its box. A change of the device's language while running shows at the next scene.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/ReplayRun.h"
#include "support/Script.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::Script;

// The label's text is in `lang` and what it drew fits its box.
void expectDrawnIn(const json& q, const std::string& lang) {
  ASSERT_TRUE(q.is_object()) << q.dump();
  EXPECT_EQ(q["language"], lang) << q.dump();
  ASSERT_TRUE(q["textSize"].is_array()) << q.dump();
  EXPECT_LE(q["textSize"][0].get<float>(), q["textBox"][0].get<float>() + 0.05f) << q.dump();
  EXPECT_LE(q["textSize"][1].get<float>(), q["textBox"][1].get<float>() + 0.05f) << q.dump();
}

class LanguagesE2E : public ::testing::TestWithParam<const char*> {};

TEST_P(LanguagesE2E, MenuNoticeExitPromptAndGateDrawInTheLanguageAndFit) {
  const std::string lang = GetParam();
  test::TempDir dir;
  Script s;
  s.add(test::wait(1.6f));
  // Headless, a frame is drawn for a screenshot: the labels then know what they drew.
  s.add(test::screenshot((dir.path() / "notice.png").string()));
  const int notice = s.add(test::query("Canvas/PrivacyBox/PrivacyPanel/PrivacyText"));
  s.add(test::click("PrivacyOkay"));
  s.add(test::backKey());
  s.add(test::wait(0.5f));
  s.add(test::screenshot((dir.path() / "exit.png").string()));
  const int exit = s.add(test::query("Canvas/ExitPopBg/ExitTitle"));
  s.add(test::click("NoButton"));
  s.add(test::click("RateBtn"));
  s.add(test::wait(0.5f));
  s.add(test::screenshot((dir.path() / "gate.png").string()));
  const int gate = s.add(test::query("ParentalGate/GatePanel/GateQuestion"));
  GameRun run(s.text(), dir.path() / "data", {"--lang", lang});
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (const int at : {notice, exit, gate}) expectDrawnIn(run.reply(at), lang);
  EXPECT_EQ(run.logged("", "warning"), 0) << run.dump();
}

TEST_P(LanguagesE2E, AWonMiniGamesEndPopupTitleDrawsInTheLanguageAndFits) {
  const std::string lang = GetParam();
  test::TempDir dir;
  Script s;
  test::winAppleGame(s);
  s.add(test::screenshot((dir.path() / "won.png").string()));
  const int title = s.add(test::query("FinalTitle"));
  GameRun run(s.text(), dir.path() / "data", {"--lang", lang, "--scene", "AppleMiniGame"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  const json q = run.reply(title);
  ASSERT_TRUE(q.is_object()) << run.dump();
  EXPECT_TRUE(q["activeInHierarchy"].get<bool>()) << q.dump();
  EXPECT_EQ(q["key"], "popup.wellDone") << q.dump();
  expectDrawnIn(q, lang);
  EXPECT_EQ(run.logged("", "warning"), 0) << run.dump();
}

INSTANTIATE_TEST_SUITE_P(Scripts, LanguagesE2E, ::testing::Values("ja", "ar", "hi"),
                         [](const auto& p) { return std::string(p.param); });

// The device's language set to French while the notice shows: the notice stays English, the
// next scene start is French (one console line says so), and a recording of the run holds the
// change, so that its replay shows the same.
TEST(LanguageChangeE2E, ADeviceLanguageChangedWhileRunningAppliesAtTheNextSceneStartAndIsRecorded) {
  test::TempDir dir;
  const auto file = dir.path() / "run.rec";
  Script s;
  s.add(test::wait(1.6f));
  const int changed = s.add(R"({"cmd":"app","locale":"fr"})");
  s.add(test::wait(0.5f));
  const int before = s.add(test::query("Canvas/PrivacyBox/PrivacyPanel/PrivacyText"));
  s.add(test::load("MainMenu"));
  s.add(test::wait(1.6f));
  s.add(test::screenshot((dir.path() / "notice.png").string()));
  const int after = s.add(test::query("Canvas/PrivacyBox/PrivacyPanel/PrivacyText"));
  // Beside "state" the locale is not read, as before it was one; alone it must be a locale.
  const int withState = s.add(R"({"cmd":"app","state":"foreground","locale":"de"})");
  const int empty = s.add(R"({"cmd":"app","locale":""})");
  const int odd = s.add(R"({"cmd":"app","locale":"fr/../x"})");
  const int unknown = s.add(R"({"cmd":"app","event":"localeChanged"})");
  GameRun run(s.text(), dir.path() / "data", {"--record", file.string()});
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(changed), "fr") << run.dump();
  EXPECT_EQ(run.reply(before)["language"], "en") << run.reply(before).dump();
  expectDrawnIn(run.reply(after), "fr");
  EXPECT_EQ(run.loggedExactly("Language fr"), 1) << run.dump();
  EXPECT_EQ(run.reply(withState), "foreground");
  EXPECT_EQ(run.error(empty), R"("locale" should be a locale such as "fr" or "pt-BR")");
  EXPECT_EQ(run.error(odd), R"("locale" should be a locale such as "fr" or "pt-BR")");
  EXPECT_EQ(run.error(unknown), R"("event" should be "lowMemory", "renderReset" or "targetsReset")");

  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(R"({"cmd":{"cmd":"app","locale":"fr"}})"), std::string::npos) << text.str();
  test::ReplayRun replay(file, dir.path() / "replay");
  ASSERT_EQ(replay.status(), 0) << replay.dump();
  EXPECT_EQ(replay.logged("as recorded", "info"), 1) << replay.dump();
  EXPECT_EQ(replay.loggedExactly("Language fr"), 1) << replay.dump();
}

}  // namespace
