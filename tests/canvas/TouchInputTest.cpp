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

}  // namespace
