// The screen fitting's search, the blink's timing and the popup's rules for
// the loop sources, on a test engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/render/Graphic.h"
#include "shell/CameraPropertiesCheck.h"
#include "shell/GameManager.h"
#include "shell/SettingPopup.h"
#include "shell/SettingsKeys.h"
#include "shell/SoundManager.h"
#include "support/TestEngine.h"

namespace {

struct FitCase {
  eng::Vec2 screen;
  float start;
  float expected;
  int distanceLines;
};

TEST(CameraFit, StepsToTheGridSizeNearestTheTargetWidth) {
  const FitCase cases[] = {
      {{540, 960}, 9.6f, 9.11f, 50},   // narrowing: the smallest size still over 10.24 wide
      {{540, 960}, 9.1f, 9.10f, 0},    // just under: one step out and one back, where it began
      {{540, 960}, 8.0f, 9.10f, 0},    // widening: the largest size still under
      {{1080, 2340}, 11.0f, 11.09f, 0},
      {{768, 1024}, 9.6f, 9.11f, 278},    // 6.83 shows 10.24 across; then out to the whole 18.2 high
      {{1200, 1200}, 9.6f, 9.11f, 278},   // a 900 x 1200 frame between margins: as 3:4
  };
  for (const auto& c : cases) {
    test::TestEngine e;
    e->setScreenSize(c.screen);
    ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
    auto* cam = e->world.find("mainCam")->get<eng::Camera>();
    cam->setOrthographicSize(c.start);
    e.frames(1);
    EXPECT_NEAR(cam->orthographicSize(), c.expected, 2e-3) << c.screen.x << "x" << c.screen.y << " from " << c.start;
    EXPECT_NEAR(e->store.getFloat(game::keys::CameraSize), c.expected, 2e-3);
    int lines = 0;
    for (const auto& l : e.lines()) lines += l.rfind("info: 1", 0) == 0 || l.rfind("info: 9", 0) == 0 ? 1 : 0;
    EXPECT_NEAR(lines, c.distanceLines, 1) << c.start;
    // A later start on a screen of the same shape takes the stored size.
    e->setScreenSize(c.screen * 2.0f);
    ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
    e.frames(1);
    EXPECT_NEAR(e->world.find("mainCam")->get<eng::Camera>()->orthographicSize(), c.expected, 2e-3);
    EXPECT_TRUE(e.logged("Getting Player Pref"));
  }
}

TEST(CameraFit, AnotherShapeIsFittedAgainAtStartAndInARunningScene) {
  test::TestEngine e;
  e->setScreenSize({540, 960});
  ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
  e.frames(1);
  EXPECT_NEAR(e->store.getFloat(game::keys::CameraShape), 0.5625f, 1e-4);
  // The settings taken to a taller phone: fitted again at the start.
  e->setScreenSize({1080, 2520});
  ASSERT_TRUE(e->scenes.loadNow("LoadingScene"));
  e.frames(1);
  auto* cam = e->world.find("mainCam")->get<eng::Camera>();
  EXPECT_NEAR(cam->orthographicSize(), 11.95f, 0.011f);
  auto count = [&](const std::string& text) { return std::count(e.lines().begin(), e.lines().end(), "info: " + text); };
  EXPECT_EQ(count("Setting Player Pref"), 2);
  EXPECT_EQ(count("Getting Player Pref"), 0);
  EXPECT_NEAR(e->store.getFloat(game::keys::CameraShape), 1080.0f / 2520.0f, 1e-4);
  EXPECT_NEAR(e->store.getFloat(game::keys::CameraSize), cam->orthographicSize(), 1e-5);
  // Turned into a tablet window while the scene runs: fitted in the next frame, no reload.
  e->setScreenSize({768, 1024});
  e.frames(1);
  EXPECT_NEAR(cam->orthographicSize(), 9.10f, 0.011f);
  EXPECT_EQ(count("Setting Player Pref"), 3);
  // A pixel more keeps the shape, and the size.
  e->setScreenSize({769, 1024});
  e.frames(1);
  EXPECT_EQ(count("Setting Player Pref"), 3);
}

TEST(CameraFit, AStoredSizeNoScreenCouldGiveIsWarnedAboutFittedAgainAndStored) {
  struct Case {
    float stored;
    bool refit;
  };
  const Case cases[] = {
      {1e30f, true}, {0.001f, true}, {-3.0f, true}, {0.99f, true}, {26.5f, true},
      {1.0f, false}, {26.0f, false}, {11.09f, false},
  };
  for (const auto& c : cases) {
    test::TestEngine e;
    e->setScreenSize({540, 960});
    e->store.setFloat(game::keys::CameraSize, c.stored);
    e->store.setFloat(game::keys::CameraShape, 540.0f / 960.0f);
    ASSERT_TRUE(e->scenes.loadNow("GrapesMiniGame"));
    auto* cam = e->world.find("mainCam")->get<eng::Camera>();
    cam->setOrthographicSize(9.1f);
    e.frames(1);
    const float want = c.refit ? 9.10f : c.stored;
    EXPECT_NEAR(cam->orthographicSize(), want, 2e-3) << c.stored;
    EXPECT_NEAR(e->store.getFloat(game::keys::CameraSize), want, 2e-3) << c.stored;
    EXPECT_NEAR(game::CameraPropertiesCheck::cameraSize, want, 2e-3) << c.stored;
    int warnings = 0;
    for (const auto& l : e.lines())
      warnings += l.rfind("warning: ", 0) == 0 && l.find("\"CameraSize\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, c.refit ? 1 : 0) << c.stored;
    EXPECT_EQ(e.logged("Setting Player Pref"), c.refit) << c.stored;
    EXPECT_EQ(e.logged("Getting Player Pref"), !c.refit) << c.stored;
  }
}

TEST(EyeBlink, EachPhaseLastsBetweenAFifthOfASecondAndASecond) {
  test::TestEngine e;
  ASSERT_TRUE(e->scenes.loadNow("MainMenu"));
  auto* lid = e->world.find("MascotLidL")->get<eng::Graphic>();
  float last = -1;
  int changes = 0;
  int since = 0;
  for (int f = 0; f < 60 * 20; ++f) {
    e.frames(1);
    ++since;
    const float a = lid->color().a;
    if (a != last) {
      if (last >= 0) {
        ++changes;
        EXPECT_GE(since, 12);  // 0.2 s
        EXPECT_LE(since, 61);  // 1.0 s, give or take the frame it lands in
      }
      last = a;
      since = 0;
    }
    ASSERT_TRUE(a == 0.0f || a == 1.0f);
  }
  EXPECT_GE(changes, 20);
}

TEST(EyeBlink, TheTwoEyesOfOneFaceBlinkTogether) {
  struct Face {
    const char* scene;
    const char* left;
    const char* right;
  };
  const Face faces[] = {{"MainMenu", "MascotLidL", "MascotLidR"},
                        {"FruitsSelectionScene", "EyeLid0L", "EyeLid0R"},
                        {"FruitsSelectionScene", "EyeLid4L", "EyeLid4R"}};
  for (const auto& face : faces) {
    test::TestEngine e;
    ASSERT_TRUE(e->scenes.loadNow(face.scene));
    auto* left = e->world.find(face.left)->get<eng::Graphic>();
    auto* right = e->world.find(face.right)->get<eng::Graphic>();
    int blinks = 0;
    for (int f = 0; f < 60 * 10; ++f) {
      const float before = left->color().a;
      e.frames(1);
      ASSERT_EQ(left->color().a, right->color().a) << face.left << " winks at frame " << f;
      blinks += left->color().a != before ? 1 : 0;
    }
    EXPECT_GE(blinks, 10) << face.left;
  }
}

class Popup : public ::testing::Test {
 protected:
  void SetUp() override {
    e->store.setInt(game::keys::IsFirstTime, 1);
    e->store.setInt(game::keys::Volume, 1);
    ASSERT_TRUE(e->scenes.loadNow("FruitsSelectionScene"));
    e.frames(2);
    popup = e->world.find("SettingPopup")->get<game::SettingPopup>();
    sm = game::SoundManager::instance.get();
  }
  test::TestEngine e;
  game::SettingPopup* popup = nullptr;
  game::SoundManager* sm = nullptr;
};

TEST_F(Popup, SoundSwitchedOffAndOnWhileOpenBringsTheLoopsBackOnlyAtClose) {
  popup->settingPanelOpen();
  EXPECT_TRUE(game::GameManager::Instance().ForUI);
  popup->VolumeBtn();
  EXPECT_EQ(sm->effectSource->volume(), 0.0f);
  popup->VolumeBtn();
  EXPECT_EQ(sm->effectSource->volume(), 1.0f);
  EXPECT_EQ(sm->loop2Source->volume(), 0.0f);
  EXPECT_EQ(sm->loopSource->volume(), 0.0f);
  popup->settingPanelClose();
  EXPECT_EQ(sm->loopSource->volume(), 1.0f);
  EXPECT_EQ(sm->loop2Source->volume(), 1.0f);
  EXPECT_FALSE(game::GameManager::Instance().ForUI);
}

TEST(PopupLoops, BothLoopSourcesFollowTheStoredSwitchAtSceneStartAndAtEveryClose) {
  for (const int stored : {1, 0}) {
    test::TestEngine e;
    e->store.setInt(game::keys::IsFirstTime, 1);
    e->store.setInt(game::keys::Volume, stored);
    ASSERT_TRUE(e->scenes.loadNow("MixingScene"));
    e.frames(2);
    auto* popup = e->world.find("SettingPopup")->get<game::SettingPopup>();
    game::SoundManager* sm = game::SoundManager::instance.get();
    const float v = static_cast<float>(stored);
    EXPECT_EQ(sm->loopSource->volume(), v) << stored;
    EXPECT_EQ(sm->loop2Source->volume(), v) << "the scraper's source at scene start, sound " << stored;
    for (int round = 0; round < 2; ++round) {
      popup->settingPanelOpen();
      EXPECT_EQ(sm->loopSource->volume(), 0.0f);
      EXPECT_EQ(sm->loop2Source->volume(), 0.0f);
      popup->settingPanelClose();
      EXPECT_EQ(sm->loopSource->volume(), v) << stored << " round " << round;
      EXPECT_EQ(sm->loop2Source->volume(), v) << "the scraper's source after Close, sound " << stored;
      EXPECT_EQ(e->time.timeScale, 1.0f);
    }
  }
}

}  // namespace
