// A colour channel becomes the byte the renderer draws and the canvas paints: the nearest of the
// 256, so a colour written as a byte in a scene file comes back as that byte.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Math.h"

namespace {

TEST(ColorByte, EveryByteWrittenAsAChannelComesBackAsItself) {
  for (int k = 0; k <= 255; ++k) EXPECT_EQ(eng::Color::toByte(k / 255.0f), k);
}

TEST(ColorByte, RoundsToTheNearestAndClampsWhatIsOutside) {
  const struct {
    float channel;
    int byte;
  } table[] = {
      {0.5f, 128},  {0.25f, 64},  {0.001f, 0},   {0.003f, 1},  {0.999f, 255},
      {-0.5f, 0},   {-0.0f, 0},   {1.5f, 255},   {std::numeric_limits<float>::infinity(), 255},
      {-std::numeric_limits<float>::infinity(), 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : table) EXPECT_EQ(eng::Color::toByte(c.channel), c.byte) << c.channel;
}

}  // namespace
