// A headless run is the same whatever the machine's load: clips are made on a
// worker thread, and a synthesiser slowed down on purpose (--slow-synth) must
// change neither the frame a sound starts at nor what the sources report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using test::GameRun;
using test::Script;

struct Case {
  const char* what;
  std::vector<std::string> args;
  std::string script;
};

// The music and the first taps come in the first frames, while the worker is still making clips.
std::string cardsScript() {
  Script s;
  s.add(test::query("BgSound"));
  s.add(test::waitFrames(2));
  s.add(test::click("OkBtn"));
  s.add(test::tap("Cards/0"));
  s.add(test::query("SoundManager/loopSource"));
  s.add(test::wait(0.3f));
  s.add(test::tap("Cards/1"));
  s.add(test::wait(2.0f));
  s.add(test::tap("Cards/2"));
  s.add(test::query("BgSound"));
  return s.text();
}

std::string menuScript() {
  Script s;
  s.add(test::query("BgSound"));
  s.add(test::wait(2.0f));
  s.add(test::query("BgSound"));
  return s.text();
}

std::vector<std::string> linesOf(const GameRun& run) {
  std::vector<std::string> lines;
  for (const auto& j : run.out()) lines.push_back(j.dump());
  return lines;
}

TEST(SoundTimingE2E, ARunPrintsTheSameLinesHoweverSlowlyItsClipsAreSynthesised) {
  const std::vector<Case> cases = {
      {"cards", {"--scene", "CardsMatchMiniGame"}, cardsScript()},
      {"menu with splash", {}, menuScript()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir quickDir, slowDir;
    const GameRun quick(c.script, quickDir.path(), c.args);
    std::vector<std::string> slowArgs = c.args;
    slowArgs.insert(slowArgs.end(), {"--slow-synth", "40"});
    const GameRun slow(c.script, slowDir.path(), slowArgs);
    ASSERT_EQ(quick.status(), 0) << quick.dump();
    ASSERT_EQ(slow.status(), 0) << slow.dump();
    int sounds = 0;
    for (const auto& j : quick.out()) sounds += j.contains("sound");
    EXPECT_GE(sounds, 1) << quick.dump();
    EXPECT_EQ(linesOf(quick), linesOf(slow)) << "quick:\n" << quick.dump() << "slow:\n" << slow.dump();
  }
}

}  // namespace
