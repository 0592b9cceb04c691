#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/FloatText.h"

namespace {

// The shortest text that reads back as the same float, whichever way the library makes it (its
// to_chars, or printf's digits where an older libc++ has none): recordings depend on it.
TEST(FloatText, IsTheShortestTextThatReadsBackExactly) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},          {-0.0f, "-0"},        {0.1f, "0.1"},
      {10.78f, "10.78"},    {1.0f / 3.0f, "0.33333334"},                {-2.5f, "-2.5"},
      {1e10f, "1e+10"},     {1e-05f, "1e-05"},    {16777216.0f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},           {1.4e-45f, "1e-45"},  // the largest, the smallest
  };
  for (const auto& c : cases) {
    const std::string t = eng::shortestFloatText(c.value);
    EXPECT_EQ(t, c.text) << c.value;
    EXPECT_EQ(std::strtof(t.c_str(), nullptr), c.value) << t;
  }
}

}  // namespace
