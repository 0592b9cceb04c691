// GetScreenshot reads the screen rectangle under the canvas into a new
// texture, bottom row first, and gives nothing without a screen.
#include <gtest/gtest.h>

#include "canvas/Masking.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshQuad.h"
#include "platform/render/PixelTexture.h"
#include "support/TestEngine.h"

namespace {

TEST(MaskingScreenshot, ReadsTheRectangleUnderTheCanvasWithItsRowsTurnedOver) {
  test::TestEngine e;
  ASSERT_TRUE(e->scenes.loadNow("TestPaintCanvas"));
  e.frames(2);
  auto* canvas = e->world.find("MouseCanvas")->get<game::Masking>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetScreenshot(), nullptr);  // no screen to read

  int asked[4] = {};
  e->captureScreen = [&](int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
    asked[0] = x, asked[1] = y, asked[2] = w, asked[3] = h;
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int row = 0; row < h; ++row) rgba[static_cast<size_t>(row) * w * 4] = static_cast<uint8_t>(row);
    return true;
  };
  auto shot = canvas->GetScreenshot();
  ASSERT_NE(shot, nullptr);
  const auto v = e->world.find("MouseCanvas")->get<eng::MeshQuad>()->vertices();
  const eng::Vec2 topLeft = e->mainCamera()->worldToScreen(v[0]);
  const eng::Vec2 bottomRight = e->mainCamera()->worldToScreen(v[2]);
  EXPECT_EQ(asked[0], static_cast<int>(topLeft.x));
  EXPECT_EQ(asked[1], static_cast<int>(topLeft.y));
  EXPECT_EQ(shot->width(), static_cast<int>(bottomRight.x - topLeft.x));
  EXPECT_EQ(shot->height(), static_cast<int>(bottomRight.y - topLeft.y));
  const int h = shot->height();
  ASSERT_GT(h, 1);
  // Texture row 0 is the screen's bottom row of the rectangle.
  EXPECT_EQ(shot->pixels()[0], static_cast<uint8_t>(h - 1));
  EXPECT_EQ(shot->pixels()[static_cast<size_t>(h - 1) * shot->width() * 4], 0);
}

}  // namespace
