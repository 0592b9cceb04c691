// The string table read from damaged and incomplete files: each fault is one console line naming
// the file and key, and English shows wherever a text is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/res/Assets.h"
#include "platform/res/Strings.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

struct Line {
  eng::LogLevel level;
  std::string text;
};

class StringsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path() / "strings");
    write("languages.json", R"({"languages":[{"code":"en","locales":["en"]},{"code":"fr","locales":["fr"]},
                                             {"code":"de","locales":["de"]},{"code":"it","locales":["it"]}]})");
    write("en.json", R"({"hello":"Hello!","bye":"Bye!"})");
    eng::Assets::setRoot(dir_.path().string());
    eng::setLogSink([this](eng::LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
  }
  void TearDown() override {
    eng::setLogSink({});
    eng::Assets::setRoot(RT_TEST_ASSETS);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_.path() / "strings" / name) << text;
  }
  /// The console lines that name `what`, at that level.
  int said(eng::LogLevel level, const std::string& what) const {
    int n = 0;
    for (const Line& l : lines_) n += l.level == level && l.text.find(what) != std::string::npos;
    return n;
  }

  test::TempDir dir_;
  std::vector<Line> lines_;
  eng::Strings strings_;
};

TEST_F(StringsFiles, AFaultyLanguageFileShowsEnglishAndSaysWhereOnce) {
  write("fr.json", R"({"hello": "Bonj)");                          // cut short
  write("de.json", R"({"hello":"Hallo!","byee":"Tschüss!"})");     // a key missing, one misspelt
  write("it.json", R"({"hello":5,"bye":"Ciao!"})");                 // a value that is no text
  struct Case {
    const char* lang;
    const char* key;
    const char* shown;
    const char* language;
  };
  for (const Case& c : {Case{"fr", "hello", "Hello!", "en"}, Case{"de", "hello", "Hallo!", "de"},
                        Case{"de", "bye", "Bye!", "en"}, Case{"it", "hello", "Hello!", "en"},
                        Case{"it", "bye", "Ciao!", "it"}}) {
    strings_.use(c.lang);
    const eng::Strings::Text t = strings_.text(c.key);
    EXPECT_EQ(t.text, c.shown) << c.lang << " " << c.key;
    EXPECT_EQ(t.language, c.language) << c.lang << " " << c.key;
    strings_.text(c.key);  // asked again: nothing more is said
  }
  EXPECT_EQ(said(eng::LogLevel::Error, "fr.json is not a JSON object"), 1);
  EXPECT_EQ(said(eng::LogLevel::Warning, "\"hello\" is missing in fr"), 1);
  EXPECT_EQ(said(eng::LogLevel::Warning, "\"bye\" is missing in de (") , 1);
  EXPECT_EQ(said(eng::LogLevel::Warning, "de.json: \"byee\" is no key the game uses"), 1);
  EXPECT_EQ(said(eng::LogLevel::Error, "it.json: \"hello\" is not a text"), 1);
}

TEST_F(StringsFiles, AnUnknownLanguageOrKeyIsSaidAndTheGameGoesOn) {
  strings_.use("xx");
  EXPECT_EQ(strings_.language(), "en");
  EXPECT_EQ(said(eng::LogLevel::Warning, "no language \"xx\""), 1);
  const eng::Strings::Text t = strings_.text("nothing.here");
  EXPECT_EQ(t.text, "nothing.here");
  EXPECT_EQ(said(eng::LogLevel::Error, "no text for \"nothing.here\""), 1);
  write("languages.json", "[");  // read once already: a later damage changes nothing now
  EXPECT_EQ(strings_.pick({"de_DE", "fr"}), "de");
}

TEST_F(StringsFiles, AMissingLanguageListLeavesEnglishOnly) {
  write("languages.json", R"({"languages": 3})");
  EXPECT_EQ(strings_.pick({"fr"}), "en");
  EXPECT_EQ(said(eng::LogLevel::Error, "languages.json is missing or not a list of languages"), 1);
  EXPECT_EQ(strings_.text("bye").text, "Bye!");
}

}  // namespace
