// What a recording writes comes back exactly: every single-precision float (a screen point, a
// window's frame time) through the file's text, and every input change through its line.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "platform/replay/RecordingFormat.h"

namespace {

using eng::InputEvent;
using eng::RecordingFormat;

// The generator's seed is fixed, so each run tries the same bit patterns. The hand-picked values
// come first and cover a frame time, both ends of the float range and negative zero.
TEST(RecordingFormat, FloatsComeBackBitForBitThroughTheText) {
  std::mt19937 rng(5);
  std::vector<float> values = {1.0f / 60.0f, 0.1f, 1e-38f, 3.4e38f, -0.0f, 270.0f, 738.39844f, 0.016617738f};
  for (int i = 0; i < 200000; ++i) {
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    // NaN and the infinities are left out because JSON has no number for them.
    if (std::isfinite(f)) values.push_back(f);
  }
  for (float f : values) {
    const std::string text = nlohmann::json(RecordingFormat::number(f)).dump();
    const float back = nlohmann::json::parse(text).get<float>();
    // Bits are compared, not values, since -0.0f equals 0.0f and a lost sign would pass unseen.
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
  }
}

TEST(RecordingFormat, EveryInputChangeComesBackFromItsLine) {
  using K = InputEvent::Kind;
  const InputEvent events[] = {{K::PointerDown, {1.5f, 2.25f}, 0}, {K::PointerMove, {-3, 1e6f}, 0},
                               {K::PointerUp, {0, 0}, 0},          {K::FingerDown, {10, 20}, 3},
                               {K::FingerMove, {11, 21}, 63},      {K::FingerUp, {12, 22}, 0},
                               {K::BackDown, {}, 0},               {K::BackUp, {}, 0}};
  // Each event goes through dumped text, not just the json object. Finger 63 must come back, while
  // 64 is among the lines refused below.
  for (const InputEvent& e : events) {
    const auto line = nlohmann::json::parse(RecordingFormat::eventJson(e).dump());
    const auto back = RecordingFormat::event(line);
    ASSERT_TRUE(back.has_value()) << line;
    EXPECT_EQ(*back, e) << line;
  }
  // Refused here are a point with one coordinate, "began" without a finger, an unknown word for
  // back, a surplus key and an array in place of an object.
  for (const char* bad : {R"({"press":[1]})", R"({"began":[1,2]})", R"({"finger":64,"moved":[1,2]})",
                          R"({"back":"sideways"})", R"({"press":[1,2],"extra":1})", R"([1,2])"})
    EXPECT_FALSE(RecordingFormat::event(nlohmann::json::parse(bad)).has_value()) << bad;
}

}  // namespace
