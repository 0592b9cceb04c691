// The menu, its privacy notice, the exit prompt and the parental gate in the scripts that need
// fonts of their own: each label says its text's language, and what it draws fits its box.
#include <gtest/gtest.h>

#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::Script;

class LanguagesE2E : public ::testing::TestWithParam<const char*> {};

TEST_P(LanguagesE2E, MenuNoticeExitPromptAndGateDrawInTheLanguageAndFit) {
  const std::string lang = GetParam();
  test::TempDir dir;
  Script s;
  s.add(R"({"cmd":"wait","seconds":1.6})");
  // Headless, a frame is drawn for a screenshot: the labels then know what they drew.
  s.add(R"({"cmd":"screenshot","path":")" + (dir.path() / "notice.png").string() + R"("})");
  const int notice = s.add(R"({"cmd":"query","object":"Canvas/PrivacyBox/PrivacyPanel/PrivacyText"})");
  s.add(R"({"cmd":"click","handler":"PrivacyOkay"})");
  s.add(R"({"cmd":"key","key":"back"})");
  s.add(R"({"cmd":"wait","seconds":0.5})");
  s.add(R"({"cmd":"screenshot","path":")" + (dir.path() / "exit.png").string() + R"("})");
  const int exit = s.add(R"({"cmd":"query","object":"Canvas/ExitPopBg/ExitTitle"})");
  s.add(R"({"cmd":"click","handler":"NoButton"})");
  s.add(R"({"cmd":"click","handler":"RateBtn"})");
  s.add(R"({"cmd":"wait","seconds":0.5})");
  s.add(R"({"cmd":"screenshot","path":")" + (dir.path() / "gate.png").string() + R"("})");
  const int gate = s.add(R"({"cmd":"query","object":"ParentalGate/GatePanel/GateQuestion"})");
  GameRun run(s.text(), dir.path() / "data", {"--lang", lang});
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (const int at : {notice, exit, gate}) {
    const json q = run.reply(at);
    ASSERT_TRUE(q.is_object()) << run.dump();
    EXPECT_EQ(q["language"], lang) << q.dump();
    ASSERT_TRUE(q["textSize"].is_array()) << q.dump();
    EXPECT_LE(q["textSize"][0].get<float>(), q["textBox"][0].get<float>() + 0.05f) << q.dump();
    EXPECT_LE(q["textSize"][1].get<float>(), q["textBox"][1].get<float>() + 0.05f) << q.dump();
  }
  EXPECT_EQ(run.logged("", "warning"), 0) << run.dump();
}

INSTANTIATE_TEST_SUITE_P(Scripts, LanguagesE2E, ::testing::Values("ja", "ar", "hi"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
