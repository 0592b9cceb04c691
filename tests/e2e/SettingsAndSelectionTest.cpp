// The settings popup, the fruit selection and the screen fitting, played
// through the real game.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::Script;

const char* kAfterSplash = R"({"cmd":"wait","seconds":1.6})";

bool shown(const json& q) { return q.is_object() && q["activeInHierarchy"].get<bool>(); }

int prefInt(const GameRun& run, int line) { return run.reply(line)["int"].get<int>(); }

TEST(SettingsE2E, FirstStartWritesTheDefaultsAndSwitchesHoldAcrossScenesAndLaunches) {
  test::TempDir dir;
  Script s;
  s.add(R"({"cmd":"wait","frames":1})");
  const int first = s.add(R"({"cmd":"pref","get":"IsFirstTime"})");
  const int music = s.add(R"({"cmd":"pref","get":"Music"})");
  const int volume = s.add(R"({"cmd":"pref","get":"Volume"})");
  const int vibration = s.add(R"({"cmd":"pref","get":"Vibration"})");
  s.add(kAfterSplash);
  s.add(R"({"cmd":"click","handler":"PrivacyOkay"})");
  s.add(R"({"cmd":"click","handler":"settingPanelOpen"})");
  const int scale = s.add(R"({"cmd":"global","name":"timeScale"})");
  const int forUi = s.add(R"({"cmd":"global","name":"ForUI"})");
  s.add(R"({"cmd":"screenshot","path":")" + (dir.path() / "popup-on.png").string() + R"("})");
  const int trackOn = s.add(R"({"cmd":"query","object":"VolumeButton"})");
  s.add(R"({"cmd":"click","handler":"VolumeBtn"})");
  s.add(R"({"cmd":"click","handler":"MusicBtn"})");
  s.add(R"({"cmd":"click","handler":"VibrationBtn"})");
  const int knob = s.add(R"({"cmd":"query","object":"VolumeBtnPosition"})");
  const int trackOff = s.add(R"({"cmd":"query","object":"VolumeButton"})");
  s.add(R"({"cmd":"screenshot","path":")" + (dir.path() / "popup-off.png").string() + R"("})");
  s.add(R"({"cmd":"click","handler":"VibrationBtn"})");  // on again: one pulse
  s.add(R"({"cmd":"click","handler":"settingPanelClose"})");
  const int closedScale = s.add(R"({"cmd":"global","name":"timeScale"})");
  s.add(R"({"cmd":"load","scene":"FruitsSelectionScene"})");
  s.add(R"({"cmd":"wait","frames":2})");
  const int nextScene = s.add(R"({"cmd":"query","object":"VolumeText"})");
  const int nextMusic = s.add(R"({"cmd":"query","object":"MusicBtnPosition"})");
  const int nextVibrationTrack = s.add(R"({"cmd":"query","object":"VibrationButton"})");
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
  again.add(R"({"cmd":"wait","frames":2})");
  const int laterVolume = again.add(R"({"cmd":"query","object":"VolumeText"})");
  const int laterVibration = again.add(R"({"cmd":"query","object":"VibrationBtnPosition"})");
  const int laterMusic = again.add(R"({"cmd":"pref","get":"Music"})");
  const int laterMusicTrack = again.add(R"({"cmd":"query","object":"MusicButton"})");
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
  s.add(R"({"cmd":"pref","set":"Privacy","int":1})");
  s.add(R"({"cmd":"load","scene":"FruitsSelectionScene"})");
  s.add(R"({"cmd":"wait","seconds":0.5})");
  const int animBefore = s.add(R"({"cmd":"query","object":"SelectionBtnAlert0"})");
  s.add(R"({"cmd":"click","handler":"settingPanelOpen"})");
  s.add(R"({"cmd":"click","handler":"settingPanelOpen"})");  // a second press changes nothing
  const int frozen1 = s.add(R"({"cmd":"query","object":"SelectionBtnAlert0"})");
  const int lid1 = s.add(R"({"cmd":"query","object":"EyeLid3L"})");
  s.add(R"({"cmd":"wait","seconds":2})");
  const int frozen2 = s.add(R"({"cmd":"query","object":"SelectionBtnAlert0"})");
  const int lid2 = s.add(R"({"cmd":"query","object":"EyeLid3L"})");
  // Taps on the entries behind the panel reach nothing.
  s.add(R"({"cmd":"tap","object":"SelectionBtnAlert1"})");
  const int chosen = s.add(R"({"cmd":"global","name":"SelectFlavourNumber"})");
  s.add(R"({"cmd":"click","handler":"HomeBtn"})");
  s.add(R"({"cmd":"wait","seconds":0.25})");
  const int loading = s.add(R"({"cmd":"scene"})");
  const int forUi = s.add(R"({"cmd":"global","name":"ForUI"})");
  const int target = s.add(R"({"cmd":"global","name":"SceneName"})");
  const int home = s.add(R"({"cmd":"wait_until","scene":"MainMenu","timeout":5})");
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
  s.add(R"({"cmd":"click","handler":"PlayBtn"})");
  s.add(R"({"cmd":"wait","frames":20})");  // the last fifth of a second of the switch's wait
  const int gear = s.add(R"({"cmd":"query","object":"SettingOpenButton"})");
  s.add(R"({"cmd":"click","handler":"settingPanelOpen"})");
  s.add(R"({"cmd":"click","handler":"HomeBtn"})");
  const int arrived = s.add(R"({"cmd":"wait_until","scene":"FruitsSelectionScene","timeout":6})");
  s.add(R"({"cmd":"wait","frames":2})");
  const int forUi = s.add(R"({"cmd":"global","name":"ForUI"})");
  const int scale = s.add(R"({"cmd":"global","name":"timeScale"})");
  const int panel = s.add(R"({"cmd":"query","object":"SettingPanelPopup"})");
  // The gear and the entries answer again.
  s.add(R"({"cmd":"click","handler":"settingPanelOpen"})");
  const int opened = s.add(R"({"cmd":"global","name":"ForUI"})");
  s.add(R"({"cmd":"click","handler":"settingPanelClose"})");
  s.add(R"({"cmd":"click","handler":"FruitsBtnPress","arg":5})");
  const int target = s.add(R"({"cmd":"global","name":"SceneName"})");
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
  s.add(R"({"cmd":"pref","set":"Privacy","int":1})");
  int forUi[n], scale[n];
  for (int k = 0; k < n; ++k) {
    // What a popup left open at the moment its scene went would leave behind.
    s.add(R"({"cmd":"global","name":"ForUI","bool":true})");
    s.add(R"({"cmd":"global","name":"timeScale","float":0})");
    s.add(std::string(R"({"cmd":"load","scene":")") + scenes[k] + R"("})");
    s.add(R"({"cmd":"wait","frames":2})");
    forUi[k] = s.add(R"({"cmd":"global","name":"ForUI"})");
    scale[k] = s.add(R"({"cmd":"global","name":"timeScale"})");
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
  s.add(R"({"cmd":"pref","set":"Privacy","int":1})");
  int number[6], target[6], arrived[6];
  for (int k = 0; k < 6; ++k) {
    s.add(R"({"cmd":"load","scene":"FruitsSelectionScene"})");
    s.add(R"({"cmd":"wait","seconds":0.3})");
    s.add(R"({"cmd":"click","handler":"FruitsBtnPress","arg":)" + std::to_string(k) + "}");
    s.add(R"({"cmd":"wait_until","scene":"LoadingScene","timeout":1})");
    number[k] = s.add(R"({"cmd":"global","name":"SelectFlavourNumber"})");
    target[k] = s.add(R"({"cmd":"global","name":"SceneName"})");
    s.add(R"({"cmd":"wait","seconds":4.1})");
    arrived[k] = s.add(R"({"cmd":"scene"})");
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
  s.add(R"({"cmd":"pref","set":"Privacy","int":1})");
  s.add(R"({"cmd":"load","scene":"FruitsSelectionScene"})");
  s.add(R"({"cmd":"wait","frames":5})");
  const int beforeHint = s.add(R"({"cmd":"query","object":"SelectionBtnAlert0"})");
  s.add(R"({"cmd":"wait","seconds":0.3})");
  const int hint = s.add(R"({"cmd":"query","object":"SelectionBtnAlert0"})");
  const int other = s.add(R"({"cmd":"query","object":"SelectionBtnAlert4"})");
  const int cover = s.add(R"({"cmd":"query","object":"Shadows0"})");
  s.add(R"({"cmd":"screenshot","path":")" + (dir.path() / "selection.png").string() + R"("})");
  s.add(R"({"cmd":"click","handler":"FruitsBtnPress","arg":2})");
  s.add(R"({"cmd":"click","handler":"FruitsBtnPress","arg":4})");
  const int locked = s.add(R"({"cmd":"query","object":"SelectionBtnAlert4"})");
  const int number = s.add(R"({"cmd":"global","name":"SelectFlavourNumber"})");
  const int target = s.add(R"({"cmd":"global","name":"SceneName"})");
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
  s.add(R"({"cmd":"wait","frames":1})");
  const int cam = s.add(R"({"cmd":"query","object":"mainCam"})");
  const int stored = s.add(R"({"cmd":"pref","get":"CameraSize"})");
  const int left = s.add(R"({"cmd":"query","object":"leftSide"})");
  const int right = s.add(R"({"cmd":"query","object":"rightSide"})");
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
  same.add(R"({"cmd":"wait","frames":1})");
  const int sameCam = same.add(R"({"cmd":"query","object":"mainCam"})");
  const int marker = same.add(R"({"cmd":"query","object":"leftSide"})");
  GameRun later(same.text(), dir.path(), {"--size", "1080x1920"});
  ASSERT_EQ(later.status(), 0) << later.dump();
  EXPECT_NEAR(later.reply(sameCam)["orthographicSize"].get<double>(), 9.11, 1e-3);
  EXPECT_EQ(later.logged("Getting Player Pref"), 1);
  EXPECT_EQ(later.logged("Setting Player Pref"), 0);
  EXPECT_EQ(later.reply(marker)["localPosition"], json::array({0.0, 0.0})) << "markers stay where the scene put them";

  // Another shape (the settings restored onto a tablet): fitted again and stored with its shape.
  Script wide;
  wide.add(R"({"cmd":"wait","frames":1})");
  const int wideCam = wide.add(R"({"cmd":"query","object":"mainCam"})");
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
    s.add(R"({"cmd":"load","scene":"GrapesMiniGame"})");
    s.add(R"({"cmd":"wait","seconds":1})");
    const int cam = s.add(R"({"cmd":"query","object":"mainCam"})");
    const int stored = s.add(R"({"cmd":"pref","get":"CameraSize"})");
    s.add(R"({"cmd":"screenshot","path":")" + (dir.path() / "grapes.png").string() + R"("})");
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
  s.add(R"({"cmd":"pref","set":"Privacy","int":1})");
  s.add(R"({"cmd":"pref","set":"selectionButton","int":5})");
  s.add(R"({"cmd":"load","scene":"FruitsSelectionScene"})");
  s.add(R"({"cmd":"wait","seconds":0.5})");
  const int before = s.add(R"({"cmd":"query","object":"SelectionBtnAlert3"})");
  const int otherBefore = s.add(R"({"cmd":"query","object":"SelectionBtnAlert0"})");
  const int lidBefore = s.add(R"({"cmd":"query","object":"EyeLid0L"})");
  s.add(R"({"cmd":"click","handler":"FruitsBtnPress","arg":3})");
  s.add(R"({"cmd":"wait","seconds":0.15})");
  const int chosen = s.add(R"({"cmd":"query","object":"SelectionBtnAlert3"})");
  const int other = s.add(R"({"cmd":"query","object":"SelectionBtnAlert0"})");
  const int otherLid = s.add(R"({"cmd":"query","object":"EyeLid0L"})");
  s.add(R"({"cmd":"wait","seconds":0.3})");
  const int landed = s.add(R"({"cmd":"query","object":"SelectionBtnAlert3"})");
  const int dimmed = s.add(R"({"cmd":"query","object":"SelectionBtnAlert5"})");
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
