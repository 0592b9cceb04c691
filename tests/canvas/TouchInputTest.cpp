// Touches with finger ids and phases, fed as the app and the driver feed them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"

namespace {

using eng::TouchPhase;

std::vector<std::pair<int, TouchPhase>> frame(eng::Input& in) {
  in.beginFrame();
  std::vector<std::pair<int, TouchPhase>> out;
  for (const eng::Touch& t : in.touches()) out.push_back({t.fingerId, t.phase});
  return out;
}

TEST(CanvasTouchInput, FingersKeepTheirIdsAndPhases) {
  eng::Input in;
  in.fingerDown(0, {1, 1});
  EXPECT_EQ(frame(in), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Began}}));
  in.fingerDown(1, {5, 5});
  in.fingerMove(0, {2, 2});
  EXPECT_EQ(frame(in), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Moved}, {1, TouchPhase::Began}}));
  EXPECT_EQ(in.touches()[0].position, (eng::Vec2{2, 2}));
  in.fingerUp(0, {2, 2});
  EXPECT_EQ(frame(in), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Ended}, {1, TouchPhase::Stationary}}));
  in.fingerUp(1, {5, 5});
  EXPECT_EQ(frame(in), (std::vector<std::pair<int, TouchPhase>>{{1, TouchPhase::Ended}}));
  EXPECT_TRUE(frame(in).empty());
  in.fingerMove(3, {1, 1});  // a finger never put down is ignored
  EXPECT_TRUE(frame(in).empty());
}

TEST(CanvasTouchInput, TapInsideOneFrameBeginsThenEnds) {
  eng::Input in;
  in.fingerDown(2, {1, 1});
  in.fingerUp(2, {1, 1});
  EXPECT_EQ(frame(in), (std::vector<std::pair<int, TouchPhase>>{{2, TouchPhase::Began}}));
  EXPECT_EQ(frame(in), (std::vector<std::pair<int, TouchPhase>>{{2, TouchPhase::Ended}}));
  EXPECT_TRUE(frame(in).empty());
}

TEST(CanvasTouchInput, WithoutFingerEventsThePointerIsFingerZero) {
  eng::Input in;
  in.pointerDown({3, 3});
  EXPECT_EQ(frame(in), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Began}}));
}

// The multi-touch switch: on, every finger is a touch and the fingers after the first press as
// their own pointers; off, only the first finger down counts until it lifts, and a finger that
// went down meanwhile stays ignored until it lifts too.
TEST(CanvasTouchInput, MultiTouchSwitchDecidesWhichFingersCount) {
  using Kind = eng::PointerAction::Kind;
  struct Case {
    bool multiTouch;
    std::vector<int> touchesWhileBothDown, touchesAfterFirstLifts;
    size_t actionsWhileBothDown;  // pointer changes of the frame both fingers went down
  };
  for (const Case& c : {Case{true, {0, 1}, {1}, 2}, Case{false, {0}, {}, 1}}) {
    SCOPED_TRACE(c.multiTouch ? "multi-touch on" : "multi-touch off");
    eng::Input in;
    in.setMultiTouch(c.multiTouch);
    in.fingerDown(0, {1, 1});
    in.fingerDown(1, {5, 5});
    in.beginFrame();
    auto ids = [&] {
      std::vector<int> out;
      for (const eng::Touch& t : in.touches()) out.push_back(t.fingerId);
      return out;
    };
    EXPECT_EQ(ids(), c.touchesWhileBothDown);
    ASSERT_EQ(in.actions().size(), c.actionsWhileBothDown);
    EXPECT_TRUE(in.actions()[0].primary);
    EXPECT_EQ(in.actions()[0].kind, Kind::Down);
    if (c.multiTouch) {
      EXPECT_FALSE(in.actions()[1].primary);
      EXPECT_EQ(in.actions()[1].finger, 1);
    }
    EXPECT_TRUE(in.pointerWentDown());
    in.fingerMove(1, {6, 6});
    in.beginFrame();
    EXPECT_EQ(in.pointerPosition(), (eng::Vec2{1, 1})) << "only the first finger moves the pointer";
    in.fingerUp(0, {1, 1});
    in.beginFrame();
    EXPECT_TRUE(in.pointerWentUp());
    in.fingerMove(1, {7, 7});
    in.beginFrame();
    EXPECT_EQ(ids(), c.touchesAfterFirstLifts);
    EXPECT_FALSE(in.pointerHeld()) << "a finger still down does not take the pointer over";
    in.fingerUp(1, {7, 7});
    in.fingerDown(2, {3, 3});
    in.beginFrame();
    EXPECT_TRUE(in.pointerWentDown()) << "with every finger up, the next one down is the pointer";
    EXPECT_EQ(in.pointerPosition(), (eng::Vec2{3, 3}));
  }
}

}  // namespace
