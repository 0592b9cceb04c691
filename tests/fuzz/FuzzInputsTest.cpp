// Every saved input of every fuzz target (fuzz/), run once under the test build's sanitizers: the
// corpus of real files (tests/fuzz/corpus/TARGET/) and every input that once made a target fail
// (tests/fuzz/regressions/TARGET/). A crash names its input on the line before the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>

#include "FuzzTarget.h"
#include "support/FileBytes.h"

namespace fuzz {
namespace {
std::map<std::string, Target>& targets() {
  static std::map<std::string, Target> all;
  return all;
}
}  // namespace

bool addTarget(const char* name, Target t) {
  targets()[name] = t;
  return true;
}

Target target(const std::string& name) {
  const auto it = targets().find(name);
  return it == targets().end() ? nullptr : it->second;
}
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

struct Row {
  std::string target, folder;  // folder: "corpus" or "regressions"
};
void PrintTo(const Row& row, std::ostream* os) { *os << row.folder << "/" << row.target; }

// Every target, each with both folders (a missing one holds nothing), so a folder made later needs no
// new build to be run.
std::vector<Row> rows() {
  std::vector<Row> out;
  for (const auto& [name, run] : fuzz::targets())
    for (const char* folder : {"corpus", "regressions"}) out.push_back({name, folder});
  return out;
}

class FuzzInputs : public ::testing::TestWithParam<Row> {};

TEST_P(FuzzInputs, RunCleanly) {
  const Row& row = GetParam();
  const fuzz::Target run = fuzz::target(row.target);
  std::vector<fs::path> inputs;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(RT_FUZZ_INPUTS) / row.folder / row.target, ec))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  if (row.folder == "corpus") {
    EXPECT_FALSE(inputs.empty()) << "a target starts from real files in tests/fuzz/corpus/" << row.target;
  }
  for (const fs::path& input : inputs) {
    std::cerr << "input: " << input.string() << std::endl;
    const std::string bytes = test::readBytes(input);
    EXPECT_EQ(run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << input;
  }
}

TEST(FuzzInputs, EveryFolderIsATargets) {
  for (const char* folder : {"corpus", "regressions"})
    for (const auto& entry : fs::directory_iterator(fs::path(RT_FUZZ_INPUTS) / folder))
      if (entry.is_directory()) {
        EXPECT_NE(fuzz::target(entry.path().filename().string()), nullptr) << entry.path() << " names no fuzz target";
      }
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzInputs, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& p) { return p.param.target + "_" + p.param.folder; });

}  // namespace
