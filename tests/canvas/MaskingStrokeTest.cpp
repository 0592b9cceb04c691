// Mouse and touch strokes on a canvas that fills the screen, one canvas pixel per screen pixel.
#include <gtest/gtest.h>

#include "canvas/LiteralPaint.h"
#include "canvas/Masking.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshQuad.h"
#include "platform/render/PixelTexture.h"
#include "platform/res/Assets.h"
#include "platform/scene/GameObject.h"
#include "support/TestEngine.h"

namespace {

using game::Masking;

// Drives a canvas component through whole engine frames: a test feeds pointer or finger events to
// the engine's input, runs frames, then reads the canvas back. The result is compared byte for
// byte with a picture built on a separate buffer by the literal routines, and often with the
// drawing texture too, so both painting and uploading are covered. Stamps are counted through the
// buffer's coverage countdown, which tests share with the canvas itself. Events only take effect
// in the next frame, so each step queues its input first and runs the frame afterwards.
class CanvasStroke : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Assets::setRoot(RT_TEST_ASSETS);
    engine->world.create("Main Camera").add<eng::Camera>()->setOrthographicSize(5.0f);  // 96 px per unit
    engine->world.create("EventSystem");
    eng::GameObject& o = engine->world.create("Canvas");
    // The object stays inactive while it is put together, so the component already has its 540 x
    // 960 override when it is activated.
    o.setActive(false);
    // An orthographic size of 5 shows 10 units over 960 pixels, so 540 / 96 = 5.625 units by 10
    // units fills the screen exactly and canvas and screen pixels coincide.
    o.add<eng::MeshQuad>()->setSize({540.0f / 96.0f, 10.0f});
    canvas = o.add<Masking>();
    canvas->overrideResolution = true;
    canvas->overrideWidth = 540;
    canvas->overrideHeight = 960;
    o.setActive(true);
    engine.frames(1);
  }
  // Screen point over canvas pixel (x, y): row 0 is the bottom edge.
  static eng::Vec2 at(int x, int y) { return {x + 0.5f, 960.0f - y - 0.5f}; }
  // The countdown starts at 30 and drops by one per stamp, so a value of 25 means five stamps. It
  // resets on the thirtieth stamp, so this holds only for fewer than 30 since the last reset.
  int stamps() const { return 30 - canvas->buffer().checkAlphaValue; }
  // Presses the mouse over canvas pixel (x, y) and runs the frame.
  void press(int x, int y) {
    engine->input.pointerMove(at(x, y));
    engine->input.pointerDown(at(x, y));
    engine.frames(1);
  }
  // The expected picture: a white canvas with these literal stamps and walks applied.
  game::PaintBuffer expected() const {
    // The buffer keeps its default brush, so the comparison holds only while the scene's canvas
    // paints with that same brush.
    game::PaintBuffer b;
    b.resize(540, 960);
    b.fill({255, 255, 255, 255});
    b.deriveBrushShape();
    return b;
  }

  test::TestEngine engine;
  Masking* canvas = nullptr;
};

TEST_F(CanvasStroke, PressAndReleaseInOneSpotStampsOnce) {
  press(10, 10);
  engine->input.pointerUp(at(10, 10));
  // Neither the release nor the idle frame after it may add a second stamp.
  engine.frames(2);
  EXPECT_EQ(stamps(), 1);
  game::PaintBuffer want = expected();
  game::literal::stampCircle(want, 10, 10);
  EXPECT_EQ(canvas->buffer().pixels(), want.pixels());
  EXPECT_EQ(canvas->drawingTexture()->pixels(), want.pixels()) << "uploaded in the same frame";
}

TEST_F(CanvasStroke, DragJoinsWithSpacedStamps) {
  press(10, 10);
  engine->input.pointerMove(at(30, 10));
  engine.frames(1);
  EXPECT_EQ(stamps(), 5) << "press, new point, and the walk's (16,10) (23,10) (30,10)";
  game::PaintBuffer want = expected();
  // (30,10) is stamped twice by the canvas, as the new point and as the end of the walk, but once
  // here: repeating a circle leaves the same alpha. The count above is what catches the repeat.
  for (int x : {10, 30, 16, 23}) game::literal::stampCircle(want, x, 10);
  EXPECT_EQ(canvas->buffer().pixels(), want.pixels());
  EXPECT_EQ(canvas->drawingTexture()->pixels(), want.pixels());
}

TEST_F(CanvasStroke, ASwitchedOffColliderTakesNoStrokeUntilSwitchedOnAgain) {
  auto* quad = canvas->gameObject().get<eng::MeshQuad>();
  quad->setColliderEnabled(false);
  press(10, 10);
  engine->input.pointerMove(at(30, 10));
  engine.frames(1);
  EXPECT_EQ(stamps(), 0);
  EXPECT_TRUE(canvas->wentOutside) << "the ray passes through, as off the canvas";
  quad->setColliderEnabled(true);
  // The button is still held from the press made while the collider was off. Had (30,10) been
  // remembered, the walk would add stamps at x = 36, 43 and 50 and the count would be 4.
  engine->input.pointerMove(at(50, 10));
  engine.frames(1);
  EXPECT_EQ(stamps(), 1) << "the stroke starts afresh where the pointer is, with no join across";
  game::PaintBuffer want = expected();
  game::literal::stampCircle(want, 50, 10);
  EXPECT_EQ(canvas->buffer().pixels(), want.pixels());
}

// Touch painting follows the multi-touch switch: on, every finger paints its own stroke; off,
// only the first finger down does.
TEST_F(CanvasStroke, TouchPaintsWithEveryFingerOnlyWithMultiTouchOn) {
  canvas->enableTouch = true;
  auto alpha = [&](int x, int y) { return canvas->buffer().pixels()[static_cast<size_t>((y * 540 + x) * 4 + 3)]; };
  for (const bool multiTouch : {true, false}) {
    SCOPED_TRACE(multiTouch ? "multi-touch on" : "multi-touch off");
    canvas->ClearImage();
    // Both passes share one canvas, so the countdown is put back by hand to make stamps() start
    // from zero again.
    canvas->buffer().checkAlphaValue = 30;
    engine->input.setMultiTouch(multiTouch);
    engine->input.fingerDown(0, at(10, 10));
    engine->input.fingerDown(1, at(100, 100));
    engine.frames(1);
    EXPECT_EQ(stamps(), multiTouch ? 2 : 1);
    engine->input.fingerMove(0, at(10, 40));
    engine->input.fingerMove(1, at(100, 130));
    engine.frames(1);
    engine->input.fingerUp(0, at(10, 40));
    engine->input.fingerUp(1, at(100, 130));
    engine.frames(2);
    for (int y : {10, 25, 40}) EXPECT_LT(alpha(10, y), 255) << "first finger at y " << y;
    // The cleared canvas has alpha 255 and painting lowers it, so with multi-touch off the second
    // finger's column must still read exactly 255.
    for (int y : {100, 115, 130}) EXPECT_EQ(alpha(100, y) < 255, multiTouch) << "second finger at y " << y;
  }
}

TEST_F(CanvasStroke, StopTouchFreezesPaintingAndUploads) {
  canvas->stopTouch = true;
  // Raised by hand, the flag must still be set after three frames, which shows that the upload
  // step was held back as well as the painting.
  canvas->textureNeedsUpdate = true;
  engine->input.pointerMove(at(50, 50));
  engine->input.pointerDown(at(50, 50));
  engine.frames(3);
  EXPECT_EQ(stamps(), 0);
  EXPECT_TRUE(canvas->textureNeedsUpdate);
}

TEST_F(CanvasStroke, PacedUploadsAboutTenTimesASecond) {
  canvas->realTimeTexUpdate = false;
  canvas->nextTextureUpdate = static_cast<float>(engine->time.time) + 0.1f;
  (void)canvas->drawingTexture()->takePending();
  engine->input.pointerMove(at(100, 100));
  engine->input.pointerDown(at(100, 100));
  int uploads = 0;
  for (int i = 0; i < 60; ++i) {
    // Moving one pixel per frame keeps fresh paint waiting, so the upload count is limited by the
    // pacing and not by a lack of changes.
    engine->input.pointerMove(at(100 + i, 100));
    engine.frames(1);
    // Taking the pending rectangle empties it, so it has to be taken every frame; otherwise
    // several uploads would merge and count as one. An empty rectangle has no width and adds
    // nothing.
    const eng::PixelTexture::Rect r = canvas->drawingTexture()->takePending();
    uploads += r.x1 > r.x0 ? 1 : 0;
  }
  EXPECT_GE(uploads, 9);
  EXPECT_LE(uploads, 11);
  EXPECT_EQ(canvas->drawingTexture()->pixels().size(), canvas->buffer().pixels().size());
}

TEST_F(CanvasStroke, ShapeLineReachesBeyondBothEnds) {
  canvas->SetDrawModeLine();
  engine->input.pointerMove(at(100, 100));
  engine->input.pointerDown(at(100, 100));
  engine.frames(1);
  engine->input.pointerMove(at(200, 100));
  engine.frames(1);
  EXPECT_TRUE(canvas->haveStartedLine);
  EXPECT_EQ(stamps(), 0) << "the preview paints nothing";
  engine->input.pointerUp(at(200, 100));
  engine.frames(1);
  EXPECT_FALSE(canvas->haveStartedLine);
  game::PaintBuffer want = expected();
  // The pointer sits on pixel centres, (200.5, 100.5): the quarter-brush extension is then
  // (5.99.., 0.03..), which truncates to 5, so the line runs from (95, 100) to (205, 100).
  game::literal::drawLine(want, 95, 100, 205, 100);
  // Overlapping stamps can hide in the pixels, so the number of stamps is compared as well,
  // through the two countdowns that both began at 30.
  EXPECT_EQ(stamps(), 30 - want.checkAlphaValue);
  EXPECT_EQ(canvas->buffer().pixels(), want.pixels());
}

}  // namespace
