// The paint canvas in the real game: mouse and touch strokes through the automation driver on
// the canvas test scene, checked on the screenshot and through the coverage value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/render/PixelTextureLoader.h"
#include "platform/res/Assets.h"
#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using test::GameRun;
using test::Script;

// Screen pixel (x, y from the top) of a screenshot read back as a texture (row 0 at the bottom).
struct Shot {
  std::shared_ptr<eng::PixelTexture> tex;
  bool white(int x, int y) const {
    const std::uint8_t* p = &tex->pixels()[(static_cast<std::size_t>(tex->height() - 1 - y) * tex->width() + x) * 4];
    return p[0] > 245 && p[1] > 245 && p[2] > 245;
  }
};

// The camera shows 10.24 units across 540 px, centred on the origin.
int sx(float wx) { return static_cast<int>(270.0f + wx * 540.0f / 10.24f); }
int sy(float wy) { return static_cast<int>(480.0f - wy * 540.0f / 10.24f); }

TEST(PaintCanvasE2E, MouseAndTouchStrokesUncoverThePictureAndReportCoverage) {
  test::TempDir dir;
  Script s;
  s.add(test::waitFrames(2));
  const int before = s.add(test::global("MaskingHandler.value"));
  s.add(test::press(-4.2f, 3.0f));
  s.add(test::move(-3.5f, 3.5f));
  s.add(test::move(-2.5f, 4.0f));
  s.add(test::move(-1.0f, 3.0f));
  s.add(test::release());
  for (const char* phase : {"began", "moved", "moved", "ended"}) {
    const std::string p = phase;
    const float y = p == "began" ? 1.5f : p == "ended" ? 4.5f : 3.0f;
    s.add(R"({"cmd":"touch","finger":0,"phase":")" + p + R"(","world":[2.0,)" + std::to_string(y) + "]}");
    s.add(R"({"cmd":"touch","finger":1,"phase":")" + p + R"(","world":[3.8,)" + std::to_string(y) + "]}");
  }
  // Long enough for 30 stamps: the coverage value is announced.
  for (int i = 0; i < 6; ++i) {
    s.add(test::touch(0, "began", 1.0f, 5.0f));
    s.add(test::touch(0, "moved", 4.2f, 5.0f));
    s.add(test::touch(0, "ended", 4.2f, 5.0f));
  }
  const int after = s.add(test::global("MaskingHandler.value"));
  const int bad = s.add(test::touch(0, "sideways", 0.0f, 0.0f));
  s.add(test::screenshot((dir.path() / "canvas.png").string()));
  GameRun run(s.text(), dir.path() / "data", {"--scene", "TestPaintCanvas"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.loggedExactly("Enable"), 2);
  EXPECT_EQ(run.reply(before), 0.0) << run.dump();
  const double value = run.reply(after).get<double>();
  EXPECT_LT(value, 100.0);
  EXPECT_GT(value, 0.0);
  EXPECT_NE(run.error(bad), "");

  eng::Assets::setRoot(dir.path().string());
  Shot shot{eng::loadPixelTexture("canvas.png")};
  ASSERT_TRUE(shot.tex);
  EXPECT_FALSE(shot.white(sx(-3.5f), sy(3.5f))) << "the mouse stroke uncovers the picture";
  EXPECT_FALSE(shot.white(sx(-1.3f), sy(3.2f)));
  EXPECT_TRUE(shot.white(sx(-2.6f), sy(1.2f))) << "away from the stroke the canvas stays transparent";
  EXPECT_FALSE(shot.white(sx(3.8f), sy(2.75f))) << "finger 1's stroke";
  EXPECT_FALSE(shot.white(sx(2.0f), sy(2.75f))) << "finger 0's stroke";
  EXPECT_TRUE(shot.white(sx(2.9f), sy(2.75f))) << "nothing joins the two fingers";
  EXPECT_TRUE(shot.white(sx(-2.6f), sy(5.0f))) << "a touch never paints the mouse canvas";
}

}  // namespace

namespace {

// While the settings popup holds the game (ForUI), the touch canvas paints neither from a finger
// nor from the mouse (which reaches it as finger 0), even where no UI covers it.
TEST(PaintCanvasE2E, WhileThePopupHoldsTheGameNeitherTouchNorMousePaints) {
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    test::TempDir dir;
    Script s;
    s.add(test::waitFrames(2));
    auto strokes = [&s, mouse] {
      for (int i = 0; i < 6; ++i) {
        if (mouse) {
          s.add(test::press(1.0f, 5.0f));
          s.add(test::move(4.2f, 5.0f));
          s.add(test::release());
        } else {
          s.add(test::touch(0, "began", 1.0f, 5.0f));
          s.add(test::touch(0, "moved", 4.2f, 5.0f));
          s.add(test::touch(0, "ended", 4.2f, 5.0f));
        }
      }
    };
    s.add(R"({"cmd":"global","name":"ForUI","bool":true})");
    strokes();
    const int held = s.add(test::global("MaskingHandler.value"));
    s.add(R"({"cmd":"global","name":"ForUI","bool":false})");
    strokes();
    const int free = s.add(test::global("MaskingHandler.value"));
    GameRun run(s.text(), dir.path() / "data", {"--scene", "TestPaintCanvas"});
    ASSERT_EQ(run.status(), 0) << run.dump();
    EXPECT_EQ(run.reply(held), 0.0) << "no stamp was counted";
    EXPECT_LT(run.reply(free).get<double>(), 100.0) << "the same strokes paint once the popup is closed";
  }
}

}  // namespace
