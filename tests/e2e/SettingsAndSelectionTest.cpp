// The settings popup, the fruit selection and the screen fitting, played
// through the real game.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::Script;

const std::string kAfterSplash = test::wait(1.6f);

bool shown(const json& q) { return q.is_object() && q["activeInHierarchy"].get<bool>(); }

int prefInt(const GameRun& run, int line) { return run.reply(line)["int"].get<int>(); }

TEST(SettingsE2E, FirstStartWritesTheDefaultsAndSwitchesHoldAcrossScenesAndLaunches) {
  test::TempDir dir;
  Script s;
  s.add(test::waitFrames(1));
  const int first = s.add(R"({"cmd":"pref","get":"IsFirstTime"})");
  const int music = s.add(R"({"cmd":"pref","get":"Music"})");
  const int volume = s.add(R"({"cmd":"pref","get":"Volume"})");
  const int vibration = s.add(R"({"cmd":"pref","get":"Vibration"})");
  s.add(kAfterSplash);
  s.add(test::click("PrivacyOkay"));
  s.add(test::click("settingPanelOpen"));
  const int scale = s.add(test::global("timeScale"));
  const int forUi = s.add(test::global("ForUI"));
  s.add(test::screenshot((dir.path() / "popup-on.png").string()));
  const int trackOn = s.add(test::query("VolumeButton"));
  s.add(test::click("VolumeBtn"));
  s.add(test::click("MusicBtn"));
  s.add(test::click("VibrationBtn"));
  const int knob = s.add(test::query("VolumeBtnPosition"));
  const int trackOff = s.add(test::query("VolumeButton"));
  s.add(test::screenshot((dir.path() / "popup-off.png").string()));
  s.add(test::click("VibrationBtn"));  // on again: one pulse
  s.add(test::click("settingPanelClose"));
  const int closedScale = s.add(test::global("timeScale"));
  s.add(test::load("FruitsSelectionScene"));
  s.add(test::waitFrames(2));
  const int nextScene = s.add(test::query("VolumeText"));
  const int nextMusic = s.add(test::query("MusicBtnPosition"));
  const int nextVibrationTrack = s.add(test::query("VibrationButton"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (int line : {first, music, volume, vibration}) EXPECT_EQ(prefInt(run, line), 1) << line;
  EXPECT_EQ(run.reply(scale), 0.0);
  EXPECT_EQ(run.reply(forUi), true);
  EXPECT_EQ(run.reply(knob)["localPosition"], json::array({125.0, -2.390000104904175}));
  // The track's colour and mark say on or off, whichever side the knob is on.
  EXPECT_EQ(run.reply(trackOn)["sprite"], "UI/SwitchTrackOn");
  EXPECT_EQ(run.reply(trackOff)["sprite"], "UI/SwitchTrackOff");
  EXPECT_EQ(run.reply(nextVibrationTrack)["sprite"], "UI/SwitchTrackOn");
  EXPECT_EQ(run.services("device", "vibrate"), 1);
  EXPECT_EQ(run.reply(closedScale), 1.0);
  EXPECT_EQ(run.reply(nextScene)["sprite"], "UI/SoundOff");
  EXPECT_EQ(run.reply(nextMusic)["localPosition"][0], 125.0);

  Script again;
  again.add(test::waitFrames(2));
  const int laterVolume = again.add(test::query("VolumeText"));
  const int laterVibration = again.add(test::query("VibrationBtnPosition"));
  const int laterMusic = again.add(R"({"cmd":"pref","get":"Music"})");
  const int laterMusicTrack = again.add(test::query("MusicButton"));
  GameRun later(again.text(), dir.path());
  ASSERT_EQ(later.status(), 0) << later.dump();
  EXPECT_EQ(later.reply(laterVolume)["sprite"], "UI/SoundOff");
  EXPECT_EQ(later.reply(laterVibration)["localPosition"][0], 82.0);
  EXPECT_EQ(prefInt(later, laterMusic), 0);
  EXPECT_EQ(later.reply(laterMusicTrack)["sprite"], "UI/SwitchTrackOff");
}

TEST(SettingsE2E, OpenPopupFreezesTheSceneAndHomeGoesBackThroughTheLoadingScreen) {
  test::TempDir dir;
  Script s;
  test::openAccepted(s, "FruitsSelectionScene");
  s.add(test::wait(0.5f));
  const int animBefore = s.add(test::query("SelectionBtnAlert0"));
  s.add(test::click("settingPanelOpen"));
  s.add(test::click("settingPanelOpen"));  // a second press changes nothing
  const int frozen1 = s.add(test::query("SelectionBtnAlert0"));
  const int lid1 = s.add(test::query("EyeLid3L"));
  s.add(test::wait(2.0f));
  const int frozen2 = s.add(test::query("SelectionBtnAlert0"));
  const int lid2 = s.add(test::query("EyeLid3L"));
  // Taps on the entries behind the panel reach nothing.
  s.add(test::tap("SelectionBtnAlert1"));
  const int chosen = s.add(test::global("SelectFlavourNumber"));
  s.add(test::click("HomeBtn"));
  s.add(test::wait(0.25f));
  const int loading = s.add(test::scene());
  const int forUi = s.add(test::global("ForUI"));
  const int target = s.add(test::global("SceneName"));
  const int home = s.add(test::waitForScene("MainMenu", 5.0f));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(animBefore)["clip"], "SelectionBtnAnim");
  EXPECT_EQ(run.reply(frozen1)["localRotation"], run.reply(frozen2)["localRotation"]);
  EXPECT_EQ(run.reply(frozen1)["scale"], run.reply(frozen2)["scale"]);
  EXPECT_EQ(run.reply(lid1)["color"], run.reply(lid2)["color"]);
  EXPECT_EQ(run.reply(chosen), 0);
  EXPECT_EQ(run.loggedExactly("1"), 0);
  EXPECT_EQ(run.reply(loading), "LoadingScene");
  EXPECT_EQ(run.reply(forUi), false);
  EXPECT_EQ(run.reply(target), "MainMenu");
  EXPECT_EQ(run.reply(home), true) << run.dump();
}

TEST(SettingsE2E, TheGearIsLockedDuringPlaysSwitchSoHomeCannotLeaveThePopupOpenInTheNextScene) {
  test::TempDir dir;
  Script s = test::AcceptedMenu();
  s.add(test::click("PlayBtn"));
  s.add(test::waitFrames(20));  // the last fifth of a second of the switch's wait
  const int gear = s.add(test::query("SettingOpenButton"));
  s.add(test::click("settingPanelOpen"));
  s.add(test::click("HomeBtn"));
  const int arrived = s.add(test::waitForScene("FruitsSelectionScene", 6.0f));
  s.add(test::waitFrames(2));
  const int forUi = s.add(test::global("ForUI"));
  const int scale = s.add(test::global("timeScale"));
  const int panel = s.add(test::query("SettingPanelPopup"));
  // The gear and the entries answer again.
  s.add(test::click("settingPanelOpen"));
  const int opened = s.add(test::global("ForUI"));
  s.add(test::click("settingPanelClose"));
  s.add(test::click("FruitsBtnPress", 5));
  const int target = s.add(test::global("SceneName"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(gear)["interactable"], false);
  EXPECT_EQ(run.reply(arrived), true) << run.dump();
  EXPECT_EQ(run.reply(forUi), false);
  EXPECT_EQ(run.reply(scale), 1.0);
  EXPECT_FALSE(shown(run.reply(panel)));
  EXPECT_EQ(run.reply(opened), true);
  EXPECT_EQ(run.reply(target), "AppleMiniGame");
}

TEST(SettingsE2E, EverySceneStartsWithThePopupClosedAndTheClockRunning) {
  const char* scenes[] = {"MainMenu", "LoadingScene", "FruitsSelectionScene", "AppleMiniGame",
                          "MixingScene", "CardsMatchMiniGame", "CupDecorationScene", "FinalDecorationScene"};
  constexpr int n = std::size(scenes);
  test::TempDir dir;
  Script s;
  s.add(test::setPref("Privacy", 1));
  int forUi[n], scale[n];
  for (int k = 0; k < n; ++k) {
    // What a popup left open at the moment its scene went would leave behind.
    s.add(R"({"cmd":"global","name":"ForUI","bool":true})");
    s.add(test::setGlobal("timeScale", 0.0));
    s.add(std::string(R"({"cmd":"load","scene":")") + scenes[k] + R"("})");
    s.add(test::waitFrames(2));
    forUi[k] = s.add(test::global("ForUI"));
    scale[k] = s.add(test::global("timeScale"));
  }
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(run.reply(forUi[k]), false) << scenes[k];
    EXPECT_EQ(run.reply(scale[k]), 1.0) << scenes[k];
  }
}

TEST(SelectionE2E, EachEntryLeadsToItsSceneWithItsNumber) {
  const char* scenes[] = {"StrawbarryMiniGame", "MixingScene",    "PineAppleMiniGame",
                          "FruitMiniGame",      "GrapesMiniGame", "AppleMiniGame"};
  test::TempDir dir;
  Script s;
  s.add(test::setPref("Privacy", 1));
  int number[6], target[6], arrived[6];
  for (int k = 0; k < 6; ++k) {
    s.add(test::load("FruitsSelectionScene"));
    s.add(test::wait(0.3f));
    s.add(test::click("FruitsBtnPress", k));
    s.add(test::waitForScene("LoadingScene", 1.0f));
    number[k] = s.add(test::global("SelectFlavourNumber"));
    target[k] = s.add(test::global("SceneName"));
    s.add(test::wait(4.1f));
    arrived[k] = s.add(test::scene());
  }
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(run.reply(number[k]), k);
    EXPECT_EQ(run.reply(target[k]), scenes[k]);
    // Every fruit has its path.
    EXPECT_EQ(run.reply(arrived[k]), scenes[k]) << scenes[k];
    EXPECT_EQ(run.loggedExactly(std::to_string(k)), 1) << k;
  }
  EXPECT_EQ(run.logged("couldn't be loaded"), 0) << run.dump();
}

TEST(SelectionE2E, TwoQuickPressesTheFirstWinsAndAFreshInstallHintsEntryZero) {
  test::TempDir dir;
  Script s;
  test::openAccepted(s, "FruitsSelectionScene");
  s.add(test::waitFrames(5));
  const int beforeHint = s.add(test::query("SelectionBtnAlert0"));
  s.add(test::wait(0.3f));
  const int hint = s.add(test::query("SelectionBtnAlert0"));
  const int other = s.add(test::query("SelectionBtnAlert4"));
  const int cover = s.add(test::query("Shadows0"));
  s.add(test::screenshot((dir.path() / "selection.png").string()));
  s.add(test::click("FruitsBtnPress", 2));
  s.add(test::click("FruitsBtnPress", 4));
  const int locked = s.add(test::query("SelectionBtnAlert4"));
  const int number = s.add(test::global("SelectFlavourNumber"));
  const int target = s.add(test::global("SceneName"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_FALSE(run.reply(beforeHint).contains("clip"));
  EXPECT_EQ(run.reply(hint)["clip"], "SelectionBtnAnim");
  EXPECT_FALSE(run.reply(other).contains("clip"));
  EXPECT_FALSE(shown(run.reply(cover)));
  EXPECT_EQ(run.reply(hint)["buttonEnabled"], true);
  EXPECT_EQ(run.reply(locked)["interactable"], false);
  EXPECT_EQ(run.reply(number), 2);
  EXPECT_EQ(run.reply(target), "PineAppleMiniGame");
  EXPECT_EQ(run.loggedExactly("2"), 1);
  EXPECT_EQ(run.loggedExactly("4"), 0);
}

TEST(CameraFitE2E, TheFittedSizeIsStoredWithItsShapeAndReusedOnTheSameShape) {
  test::TempDir dir;
  Script s;
  s.add(test::waitFrames(1));
  const int cam = s.add(test::query("mainCam"));
  const int stored = s.add(R"({"cmd":"pref","get":"CameraSize"})");
  const int left = s.add(test::query("leftSide"));
  const int right = s.add(test::query("rightSide"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  // 540 x 960 from the scene's 9.6: narrowing to the smallest size still over 10.24 units wide.
  EXPECT_NEAR(run.reply(cam)["orthographicSize"].get<double>(), 9.11, 1e-3);
  EXPECT_NEAR(run.reply(stored)["float"].get<double>(), 9.11, 1e-3);
  EXPECT_EQ(run.logged("Setting Player Pref"), 1);
  EXPECT_EQ(run.logged("Getting Player Pref"), 0);
  EXPECT_GE(run.logged("10.", "info"), 40) << "one distance line per narrowing step";
  // The markers stay at the last step tried (just under the target); the size is one step back over it.
  const double markers = run.reply(right)["position"][0].get<double>() - run.reply(left)["position"][0].get<double>();
  EXPECT_NEAR(markers, 2 * 9.10 * 540 / 960, 1e-3);
  EXPECT_GT(2 * run.reply(cam)["orthographicSize"].get<double>() * 540 / 960, 10.24);

  // The same shape at another resolution: the stored size, the markers left where the scene put them.
  Script same;
  same.add(test::waitFrames(1));
  const int sameCam = same.add(test::query("mainCam"));
  const int marker = same.add(test::query("leftSide"));
  GameRun later(same.text(), dir.path(), {"--size", "1080x1920"});
  ASSERT_EQ(later.status(), 0) << later.dump();
  EXPECT_NEAR(later.reply(sameCam)["orthographicSize"].get<double>(), 9.11, 1e-3);
  EXPECT_EQ(later.logged("Getting Player Pref"), 1);
  EXPECT_EQ(later.logged("Setting Player Pref"), 0);
  EXPECT_EQ(later.reply(marker)["localPosition"], json::array({0.0, 0.0})) << "markers stay where the scene put them";

  // Another shape (the settings restored onto a tablet): fitted again and stored with its shape.
  Script wide;
  wide.add(test::waitFrames(1));
  const int wideCam = wide.add(test::query("mainCam"));
  const int shape = wide.add(R"({"cmd":"pref","get":"CameraShape"})");
  GameRun tablet(wide.text(), dir.path(), {"--size", "768x1024"});
  ASSERT_EQ(tablet.status(), 0) << tablet.dump();
  EXPECT_NEAR(tablet.reply(wideCam)["orthographicSize"].get<double>(), 9.10, 0.011);
  EXPECT_EQ(tablet.logged("Setting Player Pref"), 1);
  EXPECT_EQ(tablet.logged("Getting Player Pref"), 0);
  EXPECT_NEAR(tablet.reply(shape)["float"].get<double>(), 0.75, 1e-4);
}

TEST(CameraFitE2E, AStoredSizeNoScreenCouldGiveIsWarnedAboutAndFittedAgain) {
  for (const char* bad : {"1e30", "0.001"}) {
    test::TempDir dir;
    std::ofstream(dir.path() / "settings.json")
        << R"({"ints":{"Privacy":1,"IsFirstTime":1},"floats":{"CameraSize":)" << bad << "}}";
    Script s;
    s.add(test::load("GrapesMiniGame"));
    s.add(test::wait(1.0f));
    const int cam = s.add(test::query("mainCam"));
    const int stored = s.add(R"({"cmd":"pref","get":"CameraSize"})");
    s.add(test::screenshot((dir.path() / "grapes.png").string()));
    GameRun run(s.text(), dir.path());
    ASSERT_EQ(run.status(), 0) << run.dump();
    EXPECT_NEAR(run.reply(cam)["orthographicSize"].get<double>(), 9.11, 1e-3) << bad;
    EXPECT_NEAR(run.reply(stored)["float"].get<double>(), 9.11, 1e-3) << bad;
    // The menu the game opens on finds the bad value and stores a fit; the grape game takes that.
    EXPECT_EQ(run.logged("\"CameraSize\"", "warning"), 1) << run.dump();
    EXPECT_EQ(run.logged("Setting Player Pref"), 1) << bad;
  }
}

}  // namespace

TEST(SelectionE2E, TheChosenTileHopsAndStaysBrightWhileTheOthersDim) {
  test::TempDir dir;
  Script s;
  s.add(test::setPref("Privacy", 1));
  s.add(test::setPref("selectionButton", 5));
  s.add(test::load("FruitsSelectionScene"));
  s.add(test::wait(0.5f));
  const int before = s.add(test::query("SelectionBtnAlert3"));
  const int otherBefore = s.add(test::query("SelectionBtnAlert0"));
  const int lidBefore = s.add(test::query("EyeLid0L"));
  s.add(test::click("FruitsBtnPress", 3));
  s.add(test::wait(0.15f));
  const int chosen = s.add(test::query("SelectionBtnAlert3"));
  const int other = s.add(test::query("SelectionBtnAlert0"));
  const int otherLid = s.add(test::query("EyeLid0L"));
  s.add(test::wait(0.3f));
  const int landed = s.add(test::query("SelectionBtnAlert3"));
  const int dimmed = s.add(test::query("SelectionBtnAlert5"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  const float home = run.reply(before)["localPosition"][1].get<float>();
  EXPECT_GT(run.reply(chosen)["localPosition"][1].get<float>(), home + 0.2f) << "in the air mid-hop";
  EXPECT_NEAR(run.reply(landed)["localPosition"][1].get<float>(), home, 1e-3f) << "back on its place";
  const auto red = [&run](int line) { return run.reply(line)["color"][0].get<float>(); };
  for (int line : {chosen, landed}) EXPECT_FLOAT_EQ(red(line), red(before)) << "stays bright, line " << line;
  for (const auto& [now, was] : {std::pair{other, otherBefore}, std::pair{otherLid, lidBefore}}) {
    EXPECT_LT(red(now), red(was)) << "dimming, line " << now;
    EXPECT_GT(red(now), red(was) * 0.82f * 0.45f) << "not yet at its darkest (locked: shaded), line " << now;
  }
  EXPECT_NEAR(red(dimmed), red(before) * 0.82f * 0.45f, 1e-3f) << "at its darkest";
}
