// What a device tells the game besides input, sent through the driver's `app` command (the same
// SDL events and event filter a device uses): a lost render device drops every texture (headless
// the loss is made real: a new renderer, a wiped screen) and the screen comes back as it was, text,
// paint and photos included; low memory frees the pictures not on screen, and what is drawn next
// is drawn as before; a vibration is the service line alone, no haptic device opened headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/PngCodec.h"
#include "support/DessertSteps.h"
#include "support/FileBytes.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

namespace fs = std::filesystem;
using test::click;
using test::GameRun;
using test::Script;
using test::wait;

eng::Image picture(const fs::path& png) {
  eng::Image image;
  EXPECT_TRUE(eng::decodePng(test::readBytes(png), image)) << png;
  return image;
}

// The pixels of a rectangle of a picture, row by row.
std::vector<uint8_t> crop(const eng::Image& image, int x0, int y0, int x1, int y1) {
  std::vector<uint8_t> out;
  for (int y = y0; y < y1 && y < image.height; ++y)
    for (int x = x0; x < x1 && x < image.width; ++x)
      for (int k = 0; k < 4; ++k) out.push_back(image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + k]);
  return out;
}

// Where a scene shows what a lost device takes: sprites, text, pixel textures.
struct Shown {
  const char* name;
  Script (*build)();
};

const Shown kShown[] = {
    {"the main menu under the privacy notice's text",
     [] {
       Script s;
       s.add(test::load("MainMenu"));
       s.add(wait(1.0f));
       return s;
     }},
    {"the roll-making sheet with syrup painted on its canvas",
     [] {
       Script s;
       test::openAccepted(s, "RollMakingScene");
       s.add(wait(1.0f));
       s.add(click("SyrupBtn", 0));
       s.add(wait(0.5f));
       test::paint(s, 3);
       return s;
     }},
    // Its picture made again only where each bite changed it, the last one still growing: the same
    // pixels as the picture made whole after the reset.
    {"the dessert with bites taken, the last still growing",
     [] {
       Script s = test::eatingPhase();
       for (int bite = 0; bite < 3; ++bite) {
         s.add(click("BiteEatBtn"));
         s.add(wait(0.4f));
       }
       s.add(click("BiteEatBtn"));
       s.add(test::waitFrames(4));
       return s;
     }},
    {"a photo of the dessert in the final decoration's frame",
     [] {
       Script s = test::eatingPhase();
       s.add(click("TakePhoto"));
       s.add(wait(1.3f));
       return s;
     }},
};

TEST(DeviceEventsE2E, ARenderDeviceResetKeepsTheScreenAsItWas) {
  // Drawing changes only, the frame after a reset must still be drawn whole: the screen was wiped.
  const std::vector<std::vector<std::string>> modes = {{"--draw-every-frame"}, {"--draw-every-frame", "--draw-changes"}};
  for (const Shown& shown : kShown)
    for (const auto& mode : modes) {
      SCOPED_TRACE(std::string(shown.name) + (mode.size() > 1 ? ", drawing changes" : ""));
      test::TempDir dir;
      Script s = shown.build();
      // Nothing moves from here on, so every screen below must be the very same pixels.
      s.add(test::setGlobal("timeScale", 0.0));
      s.add(test::waitFrames(2));
      const fs::path before = dir.path() / "before.png", drawn = dir.path() / "drawn.png", later = dir.path() / "later.png";
      s.add(test::screenshot(before.string()));
      const int reset = s.add(R"({"cmd":"app","event":"renderReset"})");
      s.add(test::screenshot(drawn.string()));  // drawn before any frame runs
      s.add(test::stats(true));
      const int targets = s.add(R"({"cmd":"app","event":"targetsReset"})");
      s.add(test::waitFrames(3));  // drawn by the frames
      const int frames = s.add(test::stats());
      s.add(test::screenshot(later.string()));
      GameRun run(s.text(), dir.path() / "data", mode);
      ASSERT_EQ(run.status(), 0) << run.dump();
      EXPECT_EQ(run.reply(reset), "renderReset");
      EXPECT_EQ(run.reply(targets), "targetsReset");
      EXPECT_EQ(run.loggedExactly("Render device reset: every texture is made again"), 2);
      // The first frame waits for the pictures being made again rather than holding a lost screen.
      EXPECT_EQ(run.reply(frames)["heldFrames"], 0);
      EXPECT_EQ(run.reply(frames)["drawnFrames"], 3);
      EXPECT_EQ(run.logged("", "error"), 0) << run.dump();
      const eng::Image was = picture(before);
      ASSERT_GT(was.width, 0);
      EXPECT_TRUE(picture(drawn).rgba == was.rgba) << "the first screen after the reset differs";
      EXPECT_TRUE(picture(later).rgba == was.rgba) << "the frames after the reset differ";
    }
}

TEST(DeviceEventsE2E, LowMemoryFreesThePicturesNotOnScreenAndWhatIsDrawnNextIsDrawnAsBefore) {
  test::TempDir dir;
  const fs::path popup = dir.path() / "popup.png", popupAgain = dir.path() / "popup-again.png";
  const fs::path menu = dir.path() / "menu.png", menuAfter = dir.path() / "menu-after.png";
  Script s = test::AcceptedMenu();
  // The settings popup shown and closed: its pictures are held, and none of them is on screen.
  s.add(click("settingPanelOpen"));
  s.add(wait(1.2f));
  s.add(test::screenshot(popup.string()));
  s.add(click("settingPanelClose"));
  s.add(wait(1.0f));
  s.add(test::setGlobal("timeScale", 0.0));
  s.add(test::waitFrames(2));
  s.add(test::screenshot(menu.string()));
  const int held = s.add(test::stats());
  const int told = s.add(R"({"cmd":"app","event":"lowMemory"})");
  s.add(test::waitFrames(2));
  const int freed = s.add(test::stats());
  s.add(test::screenshot(menuAfter.string()));
  s.add(test::setGlobal("timeScale", 1.0));
  // Freed pictures come back when they are shown again.
  s.add(click("settingPanelOpen"));
  s.add(wait(1.2f));
  s.add(test::screenshot(popupAgain.string()));
  GameRun run(s.text(), dir.path() / "data", {"--draw-every-frame"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(told), "lowMemory");
  EXPECT_EQ(run.loggedExactly("Low memory: freed the pictures not on screen"), 1);
  EXPECT_EQ(run.logged("", "error"), 0) << run.dump();
  EXPECT_LT(run.reply(freed)["pictures"].get<int>(), run.reply(held)["pictures"].get<int>());
  EXPECT_GT(run.reply(freed)["pictures"].get<int>(), 0) << "the menu's own pictures went too";
  EXPECT_LT(run.reply(freed)["pictureMb"].get<double>(), run.reply(held)["pictureMb"].get<double>());
  EXPECT_TRUE(picture(menuAfter).rgba == picture(menu).rgba);
  // The panel itself (the menu's idle swell shows around it and under its dim).
  const eng::Image was = picture(popup), again = picture(popupAgain);
  ASSERT_EQ(was.width, 540);
  EXPECT_TRUE(crop(again, 70, 220, 470, 700) == crop(was, 70, 220, 470, 700)) << "the popup drawn again differs";
}

TEST(DeviceEventsE2E, AVibrationHeadlessIsTheServiceLineAndOpensNoHapticDevice) {
  test::TempDir dir;
  Script s = test::AcceptedMenu();
  s.add(click("settingPanelOpen"));
  s.add(wait(1.0f));
  s.add(click("VibrationBtn"));  // off
  s.add(click("VibrationBtn"));  // on again: a pulse to feel it
  const int errors = s.add(R"({"cmd":"app","event":"shake"})");
  const int both = s.add(R"({"cmd":"app","state":"background","event":"lowMemory"})");
  const int number = s.add(R"({"cmd":"app","event":1})");
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.services("device", "vibrate"), 1);
  EXPECT_EQ(run.logged("Vibration: "), 0) << "a haptic device was opened headless";
  EXPECT_EQ(run.error(errors), R"("event" should be "lowMemory", "renderReset" or "targetsReset")");
  EXPECT_NE(run.error(both), "");
  EXPECT_NE(run.error(number).find("\"event\""), std::string::npos) << run.error(number);
  EXPECT_EQ(run.logged("Low memory"), 0) << "a refused command did something";
}

}  // namespace
