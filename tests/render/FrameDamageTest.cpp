#include "platform/render/FrameDamage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eng::FrameDamage;
using Shapes = std::vector<FrameDamage::Shape>;

constexpr float kW = 1000, kH = 1000;

FrameDamage::Shape at(float x, float y, float size = 100, uint64_t look = 1, bool exact = true) {
  return {{x, y, x + size, y + size}, look, exact};
}

// A shape that is the same thing from frame to frame, by its id.
FrameDamage::Shape thing(uint64_t id, float x, float y, uint64_t look = 1, bool swells = false) {
  FrameDamage::Shape s = at(x, y, 100, look);
  s.id = id;
  s.swells = swells;
  return s;
}

bool covers(const std::vector<FrameDamage::Box>& boxes, const FrameDamage::Box& b) {
  for (const auto& d : boxes)
    if (d.x0 <= b.x0 && d.y0 <= b.y0 && d.x1 >= b.x1 && d.y1 >= b.y1) return true;
  return false;
}

// A damage that has drawn `first` and is now given `next`.
FrameDamage after(const Shapes& first, const Shapes& next) {
  FrameDamage d;
  d.update(first, kW, kH);
  EXPECT_TRUE(d.full());
  d.commit();
  d.update(next, kW, kH);
  return d;
}

TEST(FrameDamage, AFrameRedrawsWhereAnythingDrawnDiffersFromTheLastDrawnFrame) {
  const Shapes still{at(0, 0, 1000, 7, true), at(100, 100), at(600, 600)};
  {
    SCOPED_TRACE("unchanged");
    const FrameDamage d = after(still, still);
    EXPECT_FALSE(d.full());
    EXPECT_TRUE(d.boxes().empty());
    EXPECT_EQ(d.largestStep(), 0.0f);
  }
  {
    SCOPED_TRACE("moved a little: the old and the new place");
    const FrameDamage d = after(still, {still[0], at(101, 100.5f), still[2]});
    EXPECT_FALSE(d.full());
    EXPECT_TRUE(covers(d.boxes(), still[1].box));
    EXPECT_TRUE(covers(d.boxes(), at(101, 100.5f).box));
    EXPECT_FALSE(covers(d.boxes(), still[2].box));
    EXPECT_FLOAT_EQ(d.largestStep(), 1.0f);
  }
  {
    SCOPED_TRACE("changed its look in place (a colour, a text, a picture)");
    const FrameDamage d = after(still, {still[0], still[1], at(600, 600, 100, 2)});
    EXPECT_TRUE(covers(d.boxes(), still[2].box));
    EXPECT_FALSE(covers(d.boxes(), still[1].box));
    EXPECT_GT(d.largestStep(), 1e6f);
  }
  {
    SCOPED_TRACE("something appeared");
    const FrameDamage d = after(still, {still[0], still[1], still[2], at(300, 300)});
    EXPECT_TRUE(d.full());
  }
  {
    SCOPED_TRACE("most of the screen moved");
    const FrameDamage d = after({at(0, 0, 800)}, {at(20, 20, 800)});
    EXPECT_TRUE(d.full());
  }
}

TEST(FrameDamage, ARedrawTouchingAScaledPictureTakesAllOfIt) {
  // The scaled picture overlaps the moving one, and itself reaches a second scaled one.
  const Shapes first{at(0, 0, 1000, 7, true), at(100, 100), at(150, 150, 200, 3, false), at(340, 340, 100, 4, false),
                     at(700, 700, 100, 5, false)};
  Shapes next = first;
  next[1] = at(102, 100);
  const FrameDamage d = after(first, next);
  ASSERT_FALSE(d.full());
  EXPECT_TRUE(covers(d.boxes(), first[2].box));
  EXPECT_TRUE(covers(d.boxes(), first[3].box));
  EXPECT_FALSE(covers(d.boxes(), first[4].box));
  // The background clips exactly: only the damaged part of it is redrawn.
  EXPECT_FALSE(covers(d.boxes(), first[0].box));
}

TEST(FrameDamage, AFrameNotDrawnLeavesTheComparisonWithTheLastDrawnOne) {
  FrameDamage d;
  d.update({at(100, 100)}, kW, kH);
  d.commit();
  d.update({at(100.5f, 100)}, kW, kH);  // waits: not committed
  EXPECT_FLOAT_EQ(d.largestStep(), 0.5f);
  d.update({at(101.5f, 100)}, kW, kH);
  EXPECT_FLOAT_EQ(d.largestStep(), 1.5f);
  d.commit();
  d.update({at(101.5f, 100)}, kW, kH);
  EXPECT_TRUE(d.boxes().empty());
  d.invalidate();
  d.update({at(101.5f, 100)}, kW, kH);
  EXPECT_TRUE(d.full());
}

TEST(FrameDamage, AThingThatAppearsOrGoesMarksOnlyItsPlace) {
  // A lid shown for a blink between the face and a button: the rest are the same things, found by id.
  const Shapes before{thing(1, 0, 0), thing(2, 300, 300), thing(3, 600, 600)};
  const Shapes withLid{thing(1, 0, 0), thing(2, 300, 300), thing(9, 320, 320), thing(3, 600, 600)};
  struct Case {
    const char* what;
    Shapes first, next;
    bool full;
    std::vector<FrameDamage::Box> marked, unmarked;
  };
  const Case cases[] = {
      {"appeared", before, withLid, false, {withLid[2].box}, {before[0].box, before[2].box}},
      {"went", withLid, before, false, {withLid[2].box}, {before[0].box, before[2].box}},
      {"went while another moved", withLid, {thing(1, 0, 0), thing(2, 300, 300), thing(3, 601, 600)}, false,
       {withLid[2].box, before[2].box, thing(3, 601, 600).box}, {before[0].box}},
      {"the order changed", before, {thing(2, 300, 300), thing(1, 0, 0)}, true, {}, {}},
      {"ids told apart nothing", {at(0, 0), at(300, 300)}, {at(0, 0), at(300, 300), at(600, 600)}, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FrameDamage d = after(c.first, c.next);
    ASSERT_EQ(d.full(), c.full);
    if (c.full) continue;
    EXPECT_GT(d.largestStep(), 1e6f);  // not slow motion: drawn at once
    for (const auto& b : c.marked) EXPECT_TRUE(covers(d.boxes(), b));
    for (const auto& b : c.unmarked) EXPECT_FALSE(covers(d.boxes(), b));
  }
}

TEST(FrameDamage, ASwellsNextStepWaitsLikeSlowMotion) {
  struct Case {
    const char* what;
    FrameDamage::Shape first, next;
    float step;  // largestStep(); 0: may wait
  };
  const Case cases[] = {
      {"a step: a new picture, each edge 2 px out", thing(1, 100, 100, 1, true), thing(1, 98, 98, 2, true), 0.0f},
      {"a text a pixel taller", thing(1, 100, 100, 1, true), thing(1, 100, 99, 3, true), 0.0f},
      {"a jump past a step (a press)", thing(1, 100, 100, 1, true), thing(1, 90, 90, 2, true), 1e30f},
      {"not swelling: a new picture is drawn at once", thing(1, 100, 100, 1), thing(1, 98, 98, 2), 1e30f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FrameDamage d = after({c.first}, {c.next});
    ASSERT_FALSE(d.full());
    EXPECT_TRUE(covers(d.boxes(), c.first.box));
    EXPECT_TRUE(covers(d.boxes(), c.next.box));
    EXPECT_FLOAT_EQ(d.largestStep(), c.step);
  }
}

}  // namespace
