// The game process as a shell sees it: refused command lines.
#include <gtest/gtest.h>


#include "support/GameRun.h"

namespace {

struct BadLine {
  const char* name;
  std::vector<std::string> args;
  const char* error;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class CommandLineRefusedE2E : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineRefusedE2E, ExitsTwoWithTheErrorAndTheUsageHavingRunNothing) {
  test::TempDir dir;
  std::vector<std::string> args = GetParam().args;
  for (auto& a : args)
    if (a == "DIR") a = dir.path().string();
  const test::GameRun run("{\"cmd\":\"pref\",\"set\":\"Ran\",\"int\":1}\n", dir.path(), args);
  EXPECT_EQ(run.status(), 2) << run.dump();
  const std::string out = run.dump();
  EXPECT_NE(out.find(GetParam().error), std::string::npos) << out;
  EXPECT_NE(out.find("usage: rolled-treats"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json"));
}

// GameRun passes --headless and a script file first; a later option overrides it.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineRefusedE2E,
    ::testing::Values(BadLine{"ScriptIsAFolder", {"--script", "DIR"}, "is a folder"},
                      BadLine{"NegativeSeed", {"--seed", "-1"}, "--seed takes"},
                      BadLine{"SeedPast64Bits", {"--seed", "18446744073709551616"}, "--seed takes"},
                      BadLine{"SizeWithJunk", {"--size", "540x960junk"}, "--size takes"},
                      BadLine{"SizeWithThreeParts", {"--size", "540x960x3"}, "--size takes"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return std::string(p.param.name); });

}  // namespace
