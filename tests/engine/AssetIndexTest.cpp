// The asset index, the only answer to what a folder holds: which of its lines count, what a
// damaged index says, and a listing at a root whose index is missing or names missing files.
#include "platform/res/AssetIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/res/Assets.h"
#include "support/FileBytes.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::string>;

const std::string kHeader = std::string(eng::AssetIndex::kHeader) + "\n";

class AssetIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::setLogSink([this](eng::LogLevel level, std::string_view text) {
      if (level == eng::LogLevel::Error) errors_.emplace_back(text);
    });
  }
  void TearDown() override {
    eng::setLogSink({});
    eng::Assets::setRoot(RT_TEST_ASSETS);
  }
  Files errors_;
};

struct IndexText {
  const char* name;
  std::string text;
  Files cards;  // what "sprites/Cards" holds in ".svg" files
  Files errors;
};

void PrintTo(const IndexText& c, std::ostream* os) { *os << c.name; }

const IndexText kTexts[] = {
    {"OnlyTheFolderItselfWithTheExtensionSorted",
     kHeader + "sprites/Cards/b.svg\nsprites/Cards/a.svg\nsprites/Cards/Deeper/c.svg\nsprites/Cards/d.json\n"
               "sprites/CardsToo/e.svg\nsprites/Cards.svg\n\nsprites/Cards/a.svg\n",
     {"sprites/Cards/a.svg", "sprites/Cards/b.svg"},
     {}},
    {"WindowsLineEnds", std::string(eng::AssetIndex::kHeader) + "\r\nsprites/Cards/a.svg\r\n", {"sprites/Cards/a.svg"}, {}},
    {"AnEmptyFile", "", {}, {"Asset index at/index.txt is empty, not an asset index: no folder lists any file"}},
    {"NotAnIndex",
     "sprites/Cards/a.svg\n",
     {},
     {"Asset index at/index.txt is not an asset index (its first line is not \"# Rolled Treats asset index 1\"): no "
      "folder lists any file"}},
    {"PathsOutsideTheRootAreLeftOut",
     kHeader + "/sprites/Cards/a.svg\nsprites/Cards/../../b.svg\nsprites//Cards/c.svg\nsprites\\Cards\\d.svg\n"
               "sprites/Cards/e\x01.svg\nsprites/./Cards/f.svg\nsprites/Cards/g.svg\n",
     {"sprites/Cards/g.svg"},
     {"Asset index at/index.txt line 2: \"/sprites/Cards/a.svg\" is not a path inside the asset root; left out",
      "Asset index at/index.txt line 3: \"sprites/Cards/../../b.svg\" is not a path inside the asset root; left out",
      "Asset index at/index.txt line 4: \"sprites//Cards/c.svg\" is not a path inside the asset root; left out",
      "Asset index at/index.txt line 5: \"sprites\\Cards\\d.svg\" is not a path inside the asset root; left out",
      "Asset index at/index.txt line 6: \"sprites/Cards/e\x01.svg\" is not a path inside the asset root; left out",
      "Asset index at/index.txt line 7: \"sprites/./Cards/f.svg\" is not a path inside the asset root; left out"}},
};

class IndexTexts : public AssetIndexTest, public ::testing::WithParamInterface<IndexText> {};

TEST_P(IndexTexts, ListWhatTheyNameInsideTheRootAndReportTheRest) {
  const IndexText& c = GetParam();
  const eng::AssetIndex index = eng::AssetIndex::parse(c.text, "at/index.txt");
  EXPECT_EQ(index.files("sprites/Cards", ".svg"), c.cards);
  EXPECT_EQ(index.files("sprites/Cards/", ".svg"), c.cards);
  EXPECT_EQ(errors_, c.errors);
}

INSTANTIATE_TEST_SUITE_P(AssetIndex, IndexTexts, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<IndexText>& p) { return std::string(p.param.name); });

TEST_F(AssetIndexTest, AFileTheIndexNamesButTheRootLacksIsOneErrorNamingBoth) {
  test::TempDir root;
  fs::create_directories(root.path() / "sprites" / "Cards");
  test::writeBytes(root.path() / "sprites/Cards/a.svg", "<svg/>");
  test::writeBytes(root.path() / "index.txt", kHeader + "sprites/Cards/a.svg\nsprites/Cards/gone.svg\n");
  eng::Assets::setRoot(root.path().string());
  EXPECT_EQ(eng::Assets::list("sprites/Cards", ".svg"), Files{"a"});
  EXPECT_EQ(eng::Assets::list("sprites/Cards", ".svg"), Files{"a"});
  const std::string at = root.path().string() + "/";
  EXPECT_EQ(errors_, Files{"Asset index " + at + "index.txt names sprites/Cards/gone.svg, but " + at +
                           "sprites/Cards/gone.svg is missing"});
}

TEST_F(AssetIndexTest, ARootWithoutAnIndexListsNothingAfterOneErrorNamingIt) {
  test::TempDir root;
  fs::create_directories(root.path() / "sprites" / "Cards");
  test::writeBytes(root.path() / "sprites/Cards/a.svg", "<svg/>");
  eng::Assets::setRoot(root.path().string());
  EXPECT_EQ(eng::Assets::list("sprites/Cards", ".svg"), Files{});
  EXPECT_EQ(eng::Assets::list("scenes", ".json"), Files{});
  EXPECT_EQ(errors_, Files{"Asset index " + root.path().string() + "/index.txt is missing or unreadable: no folder "
                           "lists any file"});
}

}  // namespace
