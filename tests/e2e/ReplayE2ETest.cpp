// Record and replay through the real game: a driver run recorded with --record plays back with
// --replay to the same console lines, sounds and end; a recording changed on the way says at which
// frame and console line the replay parted from it; a recording that cannot be read is a clean
// error naming the file and line. The corpus in tests/replays (one whole dessert per fruit) is
// replayed as it stands.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/ReplayRun.h"
#include "support/Script.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::vector<std::string> linesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

void writeLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const auto& l : lines) out << l << "\n";
}

// What a run printed that a replay must print again: console lines and sounds, with their frames.
std::vector<std::string> played(const test::GameOutput& run) {
  std::vector<std::string> out;
  for (const auto& j : run.out()) {
    if (j.contains("log") && j["log"]["text"].get<std::string>().rfind("Replay: ", 0) != 0)
      out.push_back(std::to_string(j["frame"].get<long>()) + " " + j["log"].dump());
    if (j.contains("sound")) out.push_back(std::to_string(j["frame"].get<long>()) + " " + j["sound"].dump());
  }
  return out;
}

// A short run of every kind of input and of the driver's state changes: a settings value, a scene
// load, the time scale, a screenshot, taps, a drag, fingers, the back key, and the device's news
// (the background and back, low memory, a lost render device).
test::Script everyKindOfInput(const fs::path& shot) {
  test::Script s;
  s.add(R"({"cmd":"pref","set":"Privacy","int":1})");
  s.add(R"({"cmd":"load","scene":"MainMenu"})");
  s.add(test::wait(1.6f));
  s.add(R"({"cmd":"key","key":"back"})");
  s.add(test::click("NoButton"));
  s.add(test::click("PlayBtn"));
  s.add(test::waitForScene("FruitsSelectionScene", 10));
  s.add(test::wait(0.3f));
  s.add(test::click("FruitsBtnPress", 1));
  s.add(test::waitForScene("MixingScene", 10));
  // A line nested far deeper than any recording may be: answered as any other, its extra member not kept.
  s.add(R"({"cmd":"global","name":"timeScale","float":2,"note":)" + std::string(200000, '[') + std::string(200000, ']') + "}");
  s.add(test::wait(1.0f));
  s.add(R"({"cmd":"tap","object":"MilkBottleLid"})");
  s.add(test::wait(0.6f));
  test::pourMilk(s);
  s.add(R"({"cmd":"touch","finger":0,"phase":"began","world":[1,1]})");
  s.add(R"({"cmd":"touch","finger":1,"phase":"began","world":[-1,1]})");
  s.add(R"({"cmd":"touch","finger":1,"phase":"moved","world":[-1,2]})");
  s.add(R"({"cmd":"touch","finger":0,"phase":"ended","world":[1,1]})");
  s.add(R"({"cmd":"touch","finger":1,"phase":"ended","world":[-1,2]})");
  s.add(R"({"cmd":"app","state":"background"})");
  s.add(test::wait(0.2f));
  s.add(R"({"cmd":"app","state":"foreground"})");
  s.add(R"({"cmd":"app","event":"lowMemory"})");
  s.add(test::wait(0.1f));
  s.add(R"({"cmd":"app","event":"renderReset"})");
  s.add(R"({"cmd":"screenshot","path":")" + shot.string() + R"("})");
  s.add(test::wait(2.0f));
  return s;
}

class ReplayE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    recorded = std::make_unique<test::GameRun>(everyKindOfInput(dir.path() / "shot.png").text(), dir.path() / "rec",
                                               std::vector<std::string>{"--record", file.string()});
    ASSERT_EQ(recorded->status(), 0) << recorded->dump();
  }
  test::TempDir dir;
  fs::path file = dir.path() / "run.jsonl";
  std::unique_ptr<test::GameRun> recorded;
};

TEST_F(ReplayE2E, ADriverRunReplaysToTheSameConsoleSoundsAndEnd) {
  test::ReplayRun replay(file, dir.path() / "replay");
  ASSERT_EQ(replay.status(), 0) << replay.dump();
  EXPECT_EQ(replay.logged("as recorded", "info"), 1) << replay.dump();
  EXPECT_EQ(played(replay), played(*recorded));
  EXPECT_GT(played(replay).size(), 20u);
}

// Each way a recording can be changed after the fact, and what the replay says of it.
struct Tamper {
  const char* name;
  std::function<void(std::vector<std::string>&)> change;
  std::string said;  // the start of the parting line's "expected ..." part
};

TEST_F(ReplayE2E, ATamperedRecordingSaysAtWhichFrameAndConsoleLineItParted) {
  const std::vector<std::string> original = linesOf(file);
  // The fifth console line of the recording, and its frame.
  size_t fifth = 0;
  for (size_t i = 0, seen = 0; i < original.size() && !fifth; ++i)
    if (json::parse(original[i]).contains("log") && ++seen == 5) fifth = i;
  size_t sceneLine = 0;  // the line of the mixing scene's start
  for (size_t i = 0; i < original.size() && !sceneLine; ++i)
    if (json::parse(original[i]).value("scene", "") == "MixingScene") sceneLine = i;
  ASSERT_NE(fifth, 0u);
  const long fifthFrame = json::parse(original[fifth])["frame"];
  const std::vector<Tamper> tampers = {
      {"a console line's text",
       [&](auto& lines) {
         json j = json::parse(lines[fifth]);
         j["text"] = "a line never printed";
         lines[fifth] = j.dump();
       },
       "parted at frame " + std::to_string(fifthFrame) + ", at line " + std::to_string(fifth + 1) + " of " +
           file.string() + ": expected \"a line never printed\""},
      {"a scene change",
       [&](auto& lines) {
         json j = json::parse(lines[sceneLine]);
         j["scene"] = "RollMakingScene";
         lines[sceneLine] = j.dump();
       },
       "expected the scene RollMakingScene at frame"},
      {"the trailer's scene",
       [](auto& lines) {
         json j = json::parse(lines.back());
         j["scene"] = "CardsMatchMiniGame";
         lines.back() = j.dump();
       },
       "expected the scene CardsMatchMiniGame at the end, got the scene MixingScene"},
      {"the first press moved off its button",
       [](auto& lines) {
         for (auto& l : lines) {
           json j = json::parse(l);
           if (!j.contains("events") || j["events"].empty() || !j["events"][0].contains("move")) continue;
           j["events"][0]["move"] = json::array({5, 5});
           j["events"][1]["press"] = json::array({5, 5});
           l = j.dump();
           return;
         }
       },
       "expected "},
  };
  for (const Tamper& t : tampers) {
    std::vector<std::string> lines = original;
    t.change(lines);
    writeLines(file, lines);
    test::ReplayRun replay(file, dir.path() / "replay");
    EXPECT_EQ(replay.status(), 4) << t.name << "\n" << replay.dump();
    const auto errors = replay.errors();
    ASSERT_EQ(errors.size(), 1u) << t.name << "\n" << replay.dump();
    EXPECT_EQ(errors[0].rfind("Replay: parted at frame ", 0), 0u) << t.name << ": " << errors[0];
    EXPECT_NE(errors[0].find(t.said), std::string::npos) << t.name << ": " << errors[0];
  }
}

// Each way a file can fail to be a recording, and the words its error has after the file's name.
struct BadFile {
  const char* name;
  std::function<void(std::vector<std::string>&)> change;  // null: no file at all
  std::string said;
};

TEST_F(ReplayE2E, ARecordingThatCannotBeReadIsACleanErrorNamingTheFileAndLine) {
  const std::vector<std::string> original = linesOf(file);
  auto frameLine = [](const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (json::parse(lines[i]).contains("events")) return i;
    return size_t{0};
  };
  // The first frame line with its events replaced by `events`, in the same frame.
  auto withEvents = [&](std::vector<std::string>& lines, const std::string& events) {
    std::string& l = lines[frameLine(lines)];
    const json j = json::parse(l);
    l = R"({"frame":)" + j["frame"].dump() + R"(,"dt":)" + j["dt"].dump() + R"(,"events":)" + events + "}";
  };
  const std::string third = " line 3: ";
  const std::vector<BadFile> bad = {
      {"no file", nullptr, "cannot read "},
      {"an empty file", [](auto& lines) { lines.clear(); }, " line 1: an empty file"},
      {"a script, not a recording", [](auto& lines) { lines = {R"({"cmd":"wait","frames":2})"}; }, " line 1: not a recording"},
      {"another format",
       [](auto& lines) {
         json j = json::parse(lines[0]);
         j["format"] = 99;
         lines[0] = j.dump();
       },
       " line 1: recording format 99, this game reads format 1"},
      {"a header without its seed",
       [](auto& lines) {
         json j = json::parse(lines[0]);
         j.erase("seed");
         lines[0] = j.dump();
       },
       " line 1: \"seed\" should be a whole number"},
      {"a malformed line", [](auto& lines) { lines[2] = R"({"frame":3,"log":)"; }, third + "not a JSON object"},
      {"an unknown event",
       [&](auto& lines) { lines[frameLine(lines)] = R"({"frame":900000,"dt":0.0166,"events":[{"jump":[1,2]}]})"; },
       " unknown event {\"jump\":[1,2]}"},
      {"frames out of order",
       [&](auto& lines) {
         const size_t i = frameLine(lines);
         lines.insert(lines.begin() + static_cast<long>(i) + 1, R"({"frame":2,"dt":0.0166,"events":[]})");
       },
       "should come after frame"},
      {"a line after the trailer", [](auto& lines) { lines.push_back(lines[1]); }, "a line after the trailer"},
      // Only what the recorder writes: a screenshot would write any file, a wait would run the replay within itself.
      {"a screenshot",
       [&](auto& lines) {
         withEvents(lines, R"([{"cmd":{"cmd":"screenshot","path":")" + (dir.path() / "written.png").string() + R"("}}])");
       },
       " the driver command \"screenshot\" is not one a recording holds"},
      {"a wait",
       [&](auto& lines) { withEvents(lines, R"([{"cmd":{"cmd":"wait","frames":2}}])"); },
       " the driver command \"wait\" is not one a recording holds"},
      {"a load of no scene's name",
       [&](auto& lines) { withEvents(lines, R"([{"cmd":{"cmd":"load","scene":5}}])"); },
       " a load's \"scene\" should be a string"},
      {"an event nested deep",
       [&](auto& lines) { withEvents(lines, R"([{"jump":)" + std::string(100000, '[') + std::string(100000, ']') + "}]"); },
       " nested deeper than 32"},
      {"a frame a million years on",
       [](auto& lines) { lines.back() = R"({"frame":1000000000000,"dt":0.0166,"events":[]})"; },
       " frame 1000000000000 is past the last a recording may have (100000000)"},
      {"a trailer a million years on",
       [](auto& lines) {
         json j = json::parse(lines.back());
         j["end"] = 1000000000000;
         lines.back() = j.dump();
       },
       " frame 1000000000000 is past the last a recording may have (100000000)"},
  };
  for (const BadFile& b : bad) {
    std::vector<std::string> lines = original;
    fs::remove(file);
    if (b.change) {
      b.change(lines);
      writeLines(file, lines);
    }
    test::ReplayRun replay(file, dir.path() / "replay");
    EXPECT_EQ(replay.status(), 1) << b.name << "\n" << replay.dump().substr(0, 4000);
    const auto errors = replay.errors();
    EXPECT_EQ(errors.size(), 1u) << b.name << "\n" << replay.dump().substr(0, 4000);
    if (errors.size() != 1u) continue;
    EXPECT_EQ(errors[0].rfind("Replay: ", 0), 0u) << b.name << ": " << errors[0];
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << b.name << ": " << errors[0];
    EXPECT_NE(errors[0].find(b.said), std::string::npos) << b.name << ": " << errors[0];
  }
  EXPECT_FALSE(fs::exists(dir.path() / "written.png"));
}

TEST(ReplayRecord, ARecordingThatCannotBeWrittenIsSaidAndTheRunGoesOn) {
  test::TempDir dir;
  const fs::path file = dir.path() / "no-such-folder" / "run.jsonl";
  test::Script s;
  s.add(test::wait(0.5f));
  const int alive = s.add(R"({"cmd":"scene"})");
  test::GameRun run(s.text(), dir.path(), {"--record", file.string()});
  EXPECT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(alive), "MainMenu");
  EXPECT_EQ(run.logged("Record: cannot write " + file.string(), "error"), 1) << run.dump();
  EXPECT_FALSE(fs::exists(file));
}

TEST(ReplayRecord, APhotoReplaysUnderTheNameAndFolderItWasRecordedWith) {
  test::TempDir dir;
  const fs::path file = dir.path() / "photo.jsonl";
  test::Script s;
  s.add(R"({"cmd":"pref","set":"Privacy","int":1})");
  s.add(R"({"cmd":"load","scene":"FinalDecorationScene"})");
  s.add(test::wait(0.5f));
  s.add(test::click("DecorationButton", 1));
  s.add(test::click("DoneBtnPress"));
  s.add(test::click("FinalDoneButtonPress"));
  s.add(test::wait(1.0f));
  s.add(test::click("BiteEatBtn"));
  s.add(test::click("TakePhoto"));
  s.add(test::wait(1.5f));
  test::GameRun run(s.text(), dir.path() / "rec", {"--record", file.string()});
  ASSERT_EQ(run.status(), 0) << run.dump();
  ASSERT_EQ(run.logged("Photo saved: " + (dir.path() / "rec" / "photos").string(), "info"), 1) << run.dump();
  // A second later on the wall clock, in another folder and on a slower machine, whose pictures
  // come later: the same console and the same photo and screen all the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  test::ReplayRun replay(file, dir.path() / "replay", {"--slow-raster", "30"});
  EXPECT_EQ(replay.status(), 0) << replay.dump();
  EXPECT_EQ(replay.errors(), std::vector<std::string>{});
}

// ---- The corpus -------------------------------------------------------------

std::vector<std::string> corpus() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(RT_REPLAYS, ec))
    if (e.path().extension() == ".jsonl") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

class ReplayCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayCorpus, PlaysBackAsRecorded) {
  test::TempDir dir;
  test::ReplayRun replay(fs::path(RT_REPLAYS) / GetParam(), dir.path());
  EXPECT_EQ(replay.status(), 0) << replay.dump().substr(0, 4000) << "\n...\n" << replay.errors().size() << " errors";
  for (const auto& e : replay.errors()) ADD_FAILURE() << e;
  EXPECT_EQ(replay.logged("as recorded", "info"), 1);
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayCorpus, ::testing::ValuesIn(corpus()), [](const auto& p) {
  std::string name = p.param.substr(0, p.param.size() - 6);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReplayCorpus);

}  // namespace
