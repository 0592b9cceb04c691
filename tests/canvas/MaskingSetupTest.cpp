// The canvas component's creation, validation and set-up paths, with their console lines.
#include <gtest/gtest.h>

#include <memory>

#include "canvas/Masking.h"
#include "canvas/MaskingHandler.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshQuad.h"
#include "platform/render/PixelTexture.h"
#include "platform/res/Assets.h"
#include "platform/scene/GameObject.h"
#include "support/TestEngine.h"

namespace {

using game::Masking;

struct Scene {
  bool camera = true;
  bool eventSystem = true;
  bool quad = true;
};

// An image with R = x, G = y, B = 7 and alpha 128 in its left half, 255 in its right half.
std::shared_ptr<eng::PixelTexture> gradient(int w, int h) {
  auto t = std::make_shared<eng::PixelTexture>(w, h);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y), p[2] = 7;
      p[3] = x < w / 2 ? 128 : 255;
    }
  t->loadRawData(px.data(), px.size());
  return t;
}

class CanvasSetup : public ::testing::Test {
 protected:
  // Builds the canvas object inactive, lets `configure` set fields, then shows it (creation runs).
  template <class Fn>
  Masking& make(Scene s, Fn configure) {
    eng::Assets::setRoot(RT_TEST_ASSETS);
    if (s.camera) engine->world.create("Main Camera").add<eng::Camera>();
    if (s.eventSystem) engine->world.create("EventSystem");
    eng::GameObject& o = engine->world.create("Canvas");
    o.setActive(false);
    if (s.quad) o.add<eng::MeshQuad>()->setSize({4, 4});
    auto* m = o.add<Masking>();
    configure(o, *m);
    o.setActive(true);
    return *m;
  }
  Masking& make(Scene s = {}) {
    return make(s, [](eng::GameObject&, Masking&) {});
  }
  test::TestEngine engine;
};

TEST_F(CanvasSetup, ClearingImageSetsSizeAndAlphaZeroKeepsColours) {
  Masking& m = make({}, [](eng::GameObject& o, Masking& c) {
    o.get<eng::MeshQuad>()->material().setTexture("_MainTex", gradient(300, 200));
    c.overrideResolution = true;
    c.isInitialAlphaZero = true;
  });
  EXPECT_EQ(m.texWidth, 300);
  EXPECT_EQ(m.texHeight, 200);
  EXPECT_TRUE(engine.logged("overrideResolution is not used, when canvas texture is assiged to material, we need to use the texture size"));
  const auto& px = m.buffer().pixels();
  ASSERT_EQ(px.size(), 300u * 200 * 4);
  EXPECT_EQ(px[(5 + 9 * 300) * 4 + 0], 5);
  EXPECT_EQ(px[(5 + 9 * 300) * 4 + 1], 9);
  for (std::size_t k = 3; k < px.size(); k += 4) ASSERT_EQ(px[k], 0);
  EXPECT_EQ(m.buffer().clearPixels[(5 + 9 * 300) * 4 + 3], 128);
  EXPECT_EQ(m.drawingTexture()->pixels(), px) << "the drawing texture holds the picture";
  auto* quad = m.gameObject().get<eng::MeshQuad>();
  EXPECT_EQ(quad->material().texture("_MainTex"), m.drawingTexture());
}

TEST_F(CanvasSetup, PlainCanvasIsWhiteAndSizedFromTheScreen) {
  Masking& m = make();
  EXPECT_EQ(m.texWidth, 540);
  EXPECT_EQ(m.texHeight, 960);
  for (std::uint8_t b : m.buffer().pixels()) ASSERT_EQ(b, 255);
  EXPECT_TRUE(engine.logged("warning: Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh borders wrapping"));
}

TEST_F(CanvasSetup, OverrideSizesAreWarnedAndClampedTwice) {
  struct Case { int w, h; const char* validationLine; bool setupLine; int texW, texH; };
  for (Case c : {Case{2, 5000, nullptr, true, 4, 4096}, Case{-1, 768, "warning: Invalid overrideWidth:-1", false, 4, 768},
                 Case{1024, 9000, "warning: Invalid overrideHeight:9000", true, 1024, 4096}}) {
    test::TestEngine e;
    eng::GameObject& o = e->world.create("Canvas");
    o.setActive(false);
    o.add<eng::MeshQuad>();
    auto* m = o.add<Masking>();
    m->overrideResolution = true;
    m->overrideWidth = c.w;
    m->overrideHeight = c.h;
    o.setActive(true);
    EXPECT_EQ(e.logged("Invalid override"), c.validationLine != nullptr) << c.w << "x" << c.h;
    if (c.validationLine) {
      EXPECT_TRUE(e.logged(c.validationLine));
    }
    EXPECT_EQ(e.logged("error: overrideWidth or overrideWidth is invalid - clamping to 4 or 4096"), c.setupLine);
    EXPECT_EQ(m->texWidth, c.texW);
    EXPECT_EQ(m->texHeight, c.texH);
  }
}

TEST_F(CanvasSetup, MissingPiecesAreReportedAndSetUpGoesOn) {
  Masking& m = make({false, false, false}, [](eng::GameObject&, Masking& c) {
    c.getAreaSize = true;
    c.useThreshold = true;
    c.paintLayerMask = 0;
    c.overrideResolution = true;
    c.resolutionScaler = 2.0f;
  });
  for (const char* line :
       {"error: MainCamera not founded, you must have 1 camera active & tagged as MainCamera",
        "error: Fatal error: Current shader doesn't have a property: '_MainTex'",
        "warning: getAreaSize is enabled, but both useThreshold or useMaskLayerOnly are not enabled, getAreaSize might not work",
        "warning: paintLayerMask is set to 'nothing', assign same layer where the drawing canvas is",
        "warning: Cannot use resolutionScaler with OverrideResolution, setting resolutionScaler to default (1)",
        "error: Masking (Canvas): the scene has no \"EventSystem\" object", "error: Masking (Canvas): the canvas object has no collider",
        "warning: Masking (Canvas): the canvas object has no mesh"}) {
    EXPECT_TRUE(engine.logged(line)) << line;
  }
  EXPECT_EQ(m.resolutionScaler, 1.0f);
  EXPECT_EQ(m.texWidth, 1024);
  EXPECT_EQ(m.buffer().pixels().size(), 1024u * 768 * 4);
}

TEST_F(CanvasSetup, SizeAdjustCompoundsWithEverySetUp) {
  engine->setScreenSize({540, 1080});
  Masking& m = make({}, [](eng::GameObject&, Masking& c) { c.canvasSizeAdjust = {10, 10}; });
  EXPECT_FLOAT_EQ(m.canvasSizeAdjust.x, 22.5f);
  EXPECT_EQ(m.texHeight, 1080 + 22);
  m.InitializeEverything();
  EXPECT_FLOAT_EQ(m.canvasSizeAdjust.y, 22.5f * 2.25f);
}

TEST_F(CanvasSetup, RepeatedSetUpKeepsTheLastClearingImage) {
  Masking& m = make({}, [](eng::GameObject& o, Masking& c) {
    o.get<eng::MeshQuad>()->material().setTexture("_MainTex", gradient(64, 32));
    c.isInitialAlphaZero = true;
  });
  m.buffer().paintColor = {0, 0, 0, 255};
  m.DrawCircle(40, 16);
  auto first = m.drawingTexture();
  m.InitializeEverything();  // the material now holds the canvas's own drawing texture
  EXPECT_NE(m.drawingTexture(), first);
  EXPECT_EQ(m.buffer().clearPixels, gradient(64, 32)->pixels()) << "the clearing image, not the painted canvas";
  EXPECT_EQ(m.buffer().transparentCount(), 64 * 32);
}

TEST_F(CanvasSetup, SettersClampAndDerive) {
  Masking& m = make();
  struct Case { int in, size, div4; };
  for (Case c : {Case{0, 1, 0}, Case{5000, 999, 249}, Case{24, 24, 6}}) {
    m.SetBrushSize(c.in);
    EXPECT_EQ(m.brushSize, c.size);
    EXPECT_EQ(m.buffer().brushSizeDiv4, c.div4);
    EXPECT_EQ(m.buffer().brushSizeX4, 4 * c.size * c.size);
  }
  m.gridSize = 10;
  EXPECT_EQ(m.SnapToGrid(37), 30);
  EXPECT_EQ(m.SnapToGrid(-37), -30);
}

// The canvas's controls: nothing in the game calls them, so this is where they are held to their table.
TEST_F(CanvasSetup, EachControlSetsWhatItNames) {
  using game::DrawMode;
  Masking& m = make();
  struct Case {
    const char* control;
    void (Masking::*set)();
    DrawMode mode;
  };
  const Case modes[] = {
      {"SetDrawModeLine", &Masking::SetDrawModeLine, DrawMode::ShapeLines},
      {"SetDrawModeBrush", &Masking::SetDrawModeBrush, DrawMode::Default},
      {"SetDrawModeFill", &Masking::SetDrawModeFill, DrawMode::FloodFill},
      // Shapes is the custom brush, not the shape lines.
      {"SetDrawModeShapes", &Masking::SetDrawModeShapes, DrawMode::CustomBrush},
      {"SetDrawModePattern", &Masking::SetDrawModePattern, DrawMode::Pattern},
      {"SetDrawModeEraser", &Masking::SetDrawModeEraser, DrawMode::Eraser},
  };
  for (const Case& c : modes) {
    (m.*c.set)();
    EXPECT_EQ(m.drawMode, c.mode) << c.control;
  }
  // The alpha strength changes only its derived value; the colour derives the lerp from the strength itself.
  m.brushAlphaStrength = 0.5f;
  m.SetBrushAlphaStrength(5.0f);
  EXPECT_FLOAT_EQ(m.brushAlphaStrengthVal, 51.0f);
  EXPECT_FLOAT_EQ(m.brushAlphaStrength, 0.5f);
  m.SetPaintColor({10, 20, 30, 102});
  EXPECT_EQ(m.buffer().paintColor.a, 102);
  EXPECT_FLOAT_EQ(m.brushAlphaStrengthVal, 510.0f);
  EXPECT_FLOAT_EQ(m.alphaLerpVal, 0.2f);
}

TEST_F(CanvasSetup, HandlerFollowsCoverageOnlyWhileEnabled) {
  Masking& m = make({}, [](eng::GameObject& o, Masking& c) {
    o.get<eng::MeshQuad>()->material().setTexture("_MainTex", gradient(40, 40));
    c.isInitialAlphaZero = true;
    c.brushSize = 3;
    o.add<game::MaskingHandler>();
  });
  auto* h = m.gameObject().get<game::MaskingHandler>();
  EXPECT_TRUE(engine.logged("info: Enable"));
  m.buffer().paintColor = {0, 0, 0, 255};
  for (int i = 0; i < 29; ++i) m.DrawCircle(20, 20);
  EXPECT_EQ(h->value, 0.0f);
  m.DrawCircle(20, 20);
  EXPECT_FLOAT_EQ(h->value, m.buffer().coverageValue());
  EXPECT_LT(h->value, 100.0f);
  h->setEnabled(false);
  EXPECT_TRUE(engine.logged("info: disable"));
  EXPECT_TRUE(m.OnPrecentageAlphaChange.empty());
  const float kept = h->value;
  for (int i = 0; i < 30; ++i) m.DrawCircle(5, 5);
  EXPECT_EQ(h->value, kept);
  h->setEnabled(true);
  for (int i = 0; i < 30; ++i) m.DrawCircle(30, 30);
  EXPECT_LT(h->value, kept);
}

}  // namespace
