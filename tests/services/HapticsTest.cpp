// Vibration over made-up haptic devices: the first motor that works takes every pulse, one that
// fails is dropped for the next, and however many fail or pulses follow the console hears one line.
#include "platform/services/Haptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

using eng::Haptics;

// A made-up device: whether it opens, and after how many good pulses it fails.
struct FakeDevice {
  const char* name;
  bool opens = true;
  int goodPulses = 1000;
};

struct Case {
  const char* what;
  std::vector<FakeDevice> devices;
  std::vector<int> felt;      // pulses each device played, in order
  const char* line;           // the one console line ("" for none)
};

TEST(Haptics, TheFirstWorkingMotorTakesThePulsesAndAFailureIsOneLine) {
  constexpr int kPulses = 5;
  const std::vector<Case> cases = {
      {"no device at all", {}, {}, ""},
      {"one vibrator", {{"phone"}}, {kPulses}, ""},
      {"a gamepad before the phone", {{"pad"}, {"phone"}}, {kPulses, 0}, ""},
      {"a device that does not open", {{"pad", false}, {"phone"}}, {0, kPulses}, "Vibration: pad cannot be opened"},
      {"a rumble that fails at once", {{"pad", true, 0}, {"phone"}}, {0, kPulses}, "Vibration: pad failed"},
      {"a rumble that fails later", {{"pad", true, 2}, {"phone"}}, {2, kPulses - 2}, "Vibration: pad failed"},
      {"every device failing", {{"pad", false}, {"phone", true, 1}}, {0, 1}, "Vibration: pad cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines;
    eng::setLogSink([&lines](eng::LogLevel level, std::string_view text) {
      lines.push_back(std::string(eng::levelName(level)) + ": " + std::string(text));
    });
    std::vector<int> felt(c.devices.size(), 0);
    int searches = 0;
    Haptics haptics([&](std::vector<std::string>& failures) {
      ++searches;
      std::vector<Haptics::Motor> motors;
      for (size_t i = 0; i < c.devices.size(); ++i) {
        const FakeDevice& d = c.devices[i];
        if (!d.opens) {
          failures.push_back(std::string(d.name) + " cannot be opened");
          continue;
        }
        motors.push_back([&felt, i, d](int ms, std::string& why) {
          EXPECT_EQ(ms, Haptics::kPulseMs);
          if (felt[i] == d.goodPulses) {
            why = std::string(d.name) + " failed";
            return false;
          }
          ++felt[i];
          return true;
        });
      }
      return motors;
    });
    EXPECT_EQ(searches, 0) << "devices were looked for before the first pulse";
    for (int p = 0; p < kPulses; ++p) haptics.pulse();
    eng::setLogSink({});
    EXPECT_EQ(searches, 1);
    std::vector<int> want = c.felt;
    want.resize(c.devices.size(), 0);
    EXPECT_EQ(felt, want);
    if (*c.line) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], std::string("info: ") + c.line);
    } else {
      EXPECT_TRUE(lines.empty()) << lines.front();
    }
  }
}

}  // namespace
