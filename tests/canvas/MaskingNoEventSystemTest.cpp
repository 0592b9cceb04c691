// Without a UI event system the canvas reports it once and paints as if the
// pointer were never over the UI, even under a button.
#include <gtest/gtest.h>

#include "canvas/Masking.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshQuad.h"
#include "platform/res/Assets.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "support/TestEngine.h"

namespace {

TEST(MaskingNoEventSystem, PaintsUnderTheUiAndSaysSoOnce) {
  test::TestEngine e;
  eng::Assets::setRoot(RT_TEST_ASSETS);
  e->world.create("Main Camera").add<eng::Camera>()->setOrthographicSize(5.0f);
  eng::GameObject& ui = e->world.create("Canvas UI");
  ui.add<eng::UICanvas>();
  e->world.create("Panel", &ui).add<eng::UIImage>()->setSize({40, 40});  // covers the whole screen
  eng::GameObject& o = e->world.create("Canvas");
  o.setActive(false);
  o.add<eng::MeshQuad>()->setSize({540.0f / 96.0f, 10.0f});
  auto* canvas = o.add<game::Masking>();
  canvas->overrideResolution = true;
  canvas->overrideWidth = 540;
  canvas->overrideHeight = 960;
  o.setActive(true);
  e.frames(1);
  int reports = 0;
  for (const auto& l : e.lines()) reports += l.find("has no \"EventSystem\" object") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 1);
  const int before = canvas->buffer().checkAlphaValue;
  e->input.pointerMove({100.5f, 500.5f});
  e->input.pointerDown({100.5f, 500.5f});
  e.frames(1);
  e->input.pointerUp({100.5f, 500.5f});
  e.frames(1);
  EXPECT_EQ(before - canvas->buffer().checkAlphaValue, 1) << "one stamp, though the pointer was over the UI";
}

}  // namespace
