// The main menu played through the real game: the privacy notice on the
// first launch, the exit prompt on the back key, and Play.
#include <gtest/gtest.h>

#include <fstream>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::Script;

bool activeInHierarchy(const json& q) { return q.is_object() && q["activeInHierarchy"].get<bool>(); }

TEST(MainMenuE2E, FirstLaunchAsksForThePrivacyNoticeAndOkReadiesTheMenuAtOnce) {
  test::TempDir dir;
  Script s;
  s.add(test::wait(1.6f));
  const int notice = s.add(test::query("PrivacyBox"));
  s.add(test::backKey());
  const int promptBeforeOk = s.add(test::query("ExitPopBg"));
  const int ok = s.add(test::click("PrivacyOkay"));
  const int stored = s.add(R"({"cmd":"pref","get":"Privacy"})");
  const int hidden = s.add(test::query("PrivacyBox"));
  s.add(test::backKey());
  const int promptAfterOk = s.add(test::query("ExitPopBg"));
  s.add(test::click("NoButton"));
  const int reopen = s.add(test::click("ShowPrivacy"));
  const int shownAgain = s.add(test::query("PrivacyBox"));
  s.add(test::screenshot((dir.path() / "notice.png").string()));
  s.add(test::click("PrivacyOkay"));  // a reopened notice starts nothing twice
  s.add(test::click("PlayBtn"));
  s.add(test::waitForScene("LoadingScene", 2.0f));
  s.add(test::wait(2.5f));
  GameRun run(s.text(), dir.path() / "data");
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_TRUE(activeInHierarchy(run.reply(notice))) << run.dump();
  EXPECT_FALSE(activeInHierarchy(run.reply(promptBeforeOk)));
  EXPECT_EQ(run.reply(ok), true) << run.dump();
  EXPECT_EQ(run.reply(stored)["int"], 1);
  EXPECT_FALSE(activeInHierarchy(run.reply(hidden)));
  EXPECT_TRUE(activeInHierarchy(run.reply(promptAfterOk))) << "the back key after OK: " << run.dump();
  EXPECT_EQ(run.logged("Exit Button Pressed"), 1);
  EXPECT_EQ(run.reply(reopen), true);
  EXPECT_TRUE(activeInHierarchy(run.reply(shownAgain)));
  // Consent starts the advertising service once, in the frame of the tap and before any other call.
  EXPECT_EQ(run.services("ads", "initialize"), 1) << run.dump();
  EXPECT_EQ(run.frameOfService("ads", "initialize"), run.frameOfReply(ok));
  // Set up for children, and every advert asked for without personal data.
  const json childDirected = {"childDirected=true", "underAgeOfConsent=true", "maxContentRating=G", "personalised=false"};
  std::vector<std::string> calls;
  for (const auto& o : run.out()) {
    if (!o.contains("service") || o["service"]["service"] != "ads") continue;
    const json& call = o["service"];
    calls.push_back(call["call"]);
    if (call["call"] == "initialize") {
      EXPECT_EQ(call["args"], childDirected);
    } else if (call["call"] != "hideBanner") {
      EXPECT_EQ(call["args"], json{"personalised=false"}) << call.dump();
    }
  }
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "initialize") << run.dump();
  EXPECT_GE(run.services("ads", "showBanner"), 1);
  EXPECT_EQ(run.services("ads", "showInterstitial"), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "notice.png"));
}

TEST(MainMenuE2E, LaterLaunchSkipsTheNoticeAndTheBackKeyOpensTheExitPrompt) {
  test::TempDir dir;
  {
    // The splash covers the menu for its first 1.5 s.
    GameRun first(R"({"cmd":"wait","seconds":1.6})"
                  "\n"
                  R"({"cmd":"click","handler":"PrivacyOkay"})"
                  "\n",
                  dir.path());
    ASSERT_EQ(first.status(), 0) << first.dump();
  }
  Script s;
  s.add(test::wait(1.6f));
  const int box = s.add(test::query("PrivacyBox"));
  s.add(test::backKey());
  const int prompt = s.add(test::query("ExitPopBg"));
  const int dark = s.add(test::query("blackTexture"));
  const int play = s.add(test::query("playOfMainPage"));
  s.add(test::screenshot((dir.path() / "exit.png").string()));
  s.add(test::click("NoButton"));
  const int closed = s.add(test::query("ExitPopBg"));
  const int playBack = s.add(test::query("rateOfMainPage"));
  // Back on the prompt is its No.
  s.add(test::backKey());
  s.add(test::backKey());
  const int closedByBack = s.add(test::query("ExitPopBg"));
  const int rateByBack = s.add(test::query("rateOfMainPage"));
  s.add(test::backKey());
  s.add(test::click("YesButton"));
  const int after = s.add(test::scene());
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_FALSE(activeInHierarchy(run.reply(box)));
  EXPECT_EQ(run.services("ads", "initialize"), 1);
  EXPECT_TRUE(activeInHierarchy(run.reply(prompt))) << run.dump();
  EXPECT_TRUE(activeInHierarchy(run.reply(dark)));
  EXPECT_FALSE(activeInHierarchy(run.reply(play)));
  EXPECT_FALSE(activeInHierarchy(run.reply(closed)));
  EXPECT_TRUE(activeInHierarchy(run.reply(playBack)));
  EXPECT_FALSE(activeInHierarchy(run.reply(closedByBack)));
  EXPECT_TRUE(activeInHierarchy(run.reply(rateByBack)));
  EXPECT_EQ(run.logged("Exit Button Pressed"), 3) << run.dump();
  EXPECT_EQ(run.services("device", "quit"), 1);
  EXPECT_TRUE(run.reply(after).is_null()) << "the game went on after Yes";
}

TEST(MainMenuE2E, TheExitPromptCoversTheGearLikeTheRestOfTheMenu) {
  test::TempDir dir;
  Script s = test::AcceptedMenu();
  s.add(test::backKey());
  s.add(test::screenshot((dir.path() / "exit-over-gear.png").string()));
  s.add(test::click("settingPanelOpen"));
  const int forUi = s.add(test::global("ForUI"));
  const int panel = s.add(test::query("SettingPanelPopup"));
  s.add(test::click("NoButton"));
  s.add(test::click("settingPanelOpen"));
  const int opened = s.add(test::global("ForUI"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.logged("Exit Button Pressed"), 1);
  EXPECT_EQ(run.reply(forUi), false) << "the gear took a tap through the exit prompt";
  EXPECT_FALSE(activeInHierarchy(run.reply(panel)));
  EXPECT_EQ(run.reply(opened), true) << "with the prompt gone the gear works";
}

TEST(MainMenuE2E, BeforeTheNoticeIsAcceptedNothingAsksForAdvertsAndTheLoadingScreenIsPlain) {
  test::TempDir dir;
  Script s;
  s.add(test::wait(1.6f));
  // The gear's Home while the notice is up: a loading screen on its advert visit, online.
  s.add(test::click("settingPanelOpen"));
  s.add(test::click("HomeBtn"));
  s.add(test::waitForScene("LoadingScene", 1.0f));
  s.add(test::wait(2.5f));
  const int plain = s.add(test::query("loading"));
  const int advert = s.add(test::query("loadingAd"));
  s.add(test::screenshot((dir.path() / "loading-before-consent.png").string()));
  const int back = s.add(test::waitForScene("MainMenu", 3.0f));
  s.add(test::wait(1.6f));
  const int notice = s.add(test::query("PrivacyBox"));
  // Nor do the scenes that show or hide the banner, however they are reached.
  for (const char* scene : {"FruitsSelectionScene", "AppleMiniGame", "MixingScene", "CardsMatchMiniGame", "GrapesMiniGame",
                            "StrawbarryMiniGame", "CupDecorationScene", "FinalDecorationScene", "MainMenu"}) {
    s.add(std::string(R"({"cmd":"load","scene":")") + scene + R"("})");
    s.add(test::waitFrames(2));
  }
  s.add(test::wait(1.6f));
  const int beforeOk = s.add(test::stats());
  s.add(test::click("PrivacyOkay"));
  s.add(test::click("PlayBtn"));
  s.add(test::waitForScene("LoadingScene", 1.0f));
  s.add(test::waitFrames(2));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.logged("Loading Counter 1"), 1);
  EXPECT_TRUE(activeInHierarchy(run.reply(plain)));
  EXPECT_FALSE(activeInHierarchy(run.reply(advert)));
  EXPECT_EQ(run.reply(back), true);
  EXPECT_TRUE(activeInHierarchy(run.reply(notice)));
  const long accepted = run.frameOfReply(beforeOk);
  for (const auto& o : run.out()) {
    if (o.contains("service") && o["service"]["service"] == "ads") {
      EXPECT_GT(o["frame"].get<long>(), accepted) << "an advertising call before consent: " << o.dump();
    }
  }
  EXPECT_GE(run.services("ads", "showBanner"), 1) << "after consent the loading screen asks for its banner";
}

TEST(MainMenuE2E, ATargetThatCannotBeLoadedLeadsBackToTheMainMenu) {
  const struct {
    const char* target;  // as the script writes it
    const char* shown;   // as the console line names it
  } cases[] = {{"NoSuchScene", "NoSuchScene"}, {"", ""}, {"\\u0000", "\\x00"}, {"Sub/Scene", "Sub/Scene"}};
  for (const auto [target, shown] : cases) {
    test::TempDir dir;
    Script s;
    s.add(test::setPref("Privacy", 1));
    s.add(std::string(R"({"cmd":"global","name":"SceneName","string":")") + target + R"("})");
    s.add(test::load("LoadingScene"));
    const int menu = s.add(test::waitForScene("MainMenu", 5.0f));
    s.add(test::wait(1.6f));
    const int gear = s.add(test::query("SettingOpenButton"));
    s.add(test::backKey());
    GameRun run(s.text(), dir.path(), {"--scene", "FruitsSelectionScene"});
    ASSERT_EQ(run.status(), 0) << run.dump();
    EXPECT_EQ(run.reply(menu), true) << "\"" << target << "\"\n" << run.dump();
    EXPECT_EQ(run.logged(std::string("Scene \"") + shown + "\" couldn't be loaded", "error"), 1) << target << run.dump();
    EXPECT_EQ(run.logged("back to the main menu", "error"), 1) << target;
    EXPECT_TRUE(activeInHierarchy(run.reply(gear))) << target;
    EXPECT_EQ(run.logged("Exit Button Pressed"), 1) << "the back key works again";
  }
}

TEST(MainMenuE2E, PlayLocksTheMenuAndGoesThroughTheLoadingScreenWithItsAdvertRhythm) {
  test::TempDir dir;
  Script s = test::AcceptedMenu();
  s.add(test::click("PlayBtn"));
  const int locked0 = s.add(test::query("AllButtons0"));
  const int locked2 = s.add(test::query("AllButtons2"));
  s.add(test::click("RateBtn"));
  s.add(test::waitForScene("LoadingScene", 1.0f));
  s.add(test::wait(1.0f));
  const int firstAd = s.add(test::query("loadingAd"));
  const int fill = s.add(test::query("fillingBar"));
  s.add(test::screenshot((dir.path() / "loading.png").string()));
  s.add(test::backKey());
  const int arrive = s.add(test::waitForScene("FruitsSelectionScene", 4.0f));
  const int stay = s.add(test::scene());
  const int target = s.add(test::global("SceneName"));
  // The second visit: no advert.
  s.add(test::load("MainMenu"));
  s.add(test::click("PlayBtn"));
  s.add(test::waitForScene("LoadingScene", 1.0f));
  s.add(test::wait(0.1f));
  const int secondPlain = s.add(test::query("loading"));
  s.add(test::wait(4.0f));
  // The third, offline: the plain display, but the advert is still asked for.
  s.add(R"({"cmd":"network","online":false})");
  s.add(test::load("MainMenu"));
  s.add(test::click("PlayBtn"));
  s.add(test::waitForScene("LoadingScene", 1.0f));
  s.add(test::wait(0.1f));
  const int thirdPlain = s.add(test::query("loading"));
  s.add(test::wait(4.0f));
  const int count = s.add(test::global("addcount"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(locked0)["interactable"], false);
  EXPECT_EQ(run.reply(locked2)["interactable"], false);
  EXPECT_EQ(run.services("device", "openUrl"), 0) << "a locked Rate button opened the store";
  EXPECT_TRUE(activeInHierarchy(run.reply(firstAd)));
  EXPECT_NEAR(run.reply(fill)["fillAmount"].get<double>(), 0.25, 0.02);
  EXPECT_EQ(run.logged("Exit Button Pressed"), 0);
  EXPECT_EQ(run.reply(stay), "FruitsSelectionScene");
  EXPECT_EQ(run.reply(target), "FruitsSelectionScene");
  EXPECT_EQ(run.logged("Loading Counter 1"), 1);
  EXPECT_EQ(run.logged("Loading Counter 2"), 0);
  EXPECT_EQ(run.logged("Loading Counter 3"), 1);
  EXPECT_EQ(run.logged("Yes in Scene"), 3);
  EXPECT_TRUE(activeInHierarchy(run.reply(secondPlain)));
  EXPECT_TRUE(activeInHierarchy(run.reply(thirdPlain)));
  EXPECT_EQ(run.services("ads", "showInterstitial"), 2);
  EXPECT_EQ(run.reply(count), 3);
  // The interstitial comes at the half-way point: 2 s after the loading screen's start.
  const long start = run.frameOfLog("Loading Counter 1");
  EXPECT_NEAR(run.frameOfService("ads", "showInterstitial") - start, 120, 1);
  // The target comes after the whole bar: 4 s.
  EXPECT_NEAR(run.frameOfReply(arrive) - start, 240, 2);
}

TEST(MainMenuE2E, SplashKeepsItsColourHalfASecondFadesForOneAndIsGone) {
  test::TempDir dir;
  Script s;
  const int at0 = s.add(test::query("Splash"));
  s.add(test::wait(0.5f));
  const int atHalf = s.add(test::query("Splash"));
  s.add(test::wait(0.5f));
  const int mid = s.add(test::query("Splash"));
  s.add(test::wait(0.55f));
  const int gone = s.add(test::query("Splash"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(at0)["color"][3], 1.0);
  EXPECT_NEAR(run.reply(atHalf)["color"][3].get<double>(), 1.0, 0.02);
  EXPECT_NEAR(run.reply(mid)["color"][3].get<double>(), 0.5, 0.03);
  EXPECT_EQ(run.error(gone), "no object \"Splash\"");
}

TEST(AutomationE2E, BadCommandsGetTheirErrorAndTheScriptGoesOn) {
  test::TempDir dir;
  const std::string script =
      "not json\n"
      R"({"cmd":"fly"})" "\n"
      R"({"cmd":"wait","seconds":"soon"})" "\n"
      R"({"cmd":"tap","object":"Nobody"})" "\n"
      R"({"cmd":"click","handler":"NoSuchHandler"})" "\n"
      R"({"cmd":"global","name":"addcount","int":"x"})" "\n"
      R"({"nocmd":1})" "\n"
      R"({"cmd":"scene"})" "\n";
  GameRun run(script, dir.path());
  EXPECT_EQ(run.status(), 0);
  for (int line = 1; line <= 7; ++line) EXPECT_FALSE(run.error(line).empty()) << "line " << line << "\n" << run.dump();
  EXPECT_EQ(run.reply(8), "MainMenu");
}

TEST(SettingsE2E, CorruptSettingsFileIsMovedAsideAndTheGameStartsFresh) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path());
  { std::ofstream(dir.path() / "settings.json") << "{\"ints\": {\"Privacy\": 1"; }
  Script s;
  s.add(test::wait(0.1f));
  const int box = s.add(test::query("PrivacyBox"));
  const int privacy = s.add(R"({"cmd":"pref","get":"Privacy"})");
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_GE(run.logged("settings.json", "warning"), 1) << run.dump();
  EXPECT_TRUE(activeInHierarchy(run.reply(box)));
  EXPECT_EQ(run.reply(privacy)["int"], 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.json.corrupt-1"));
}

}  // namespace
