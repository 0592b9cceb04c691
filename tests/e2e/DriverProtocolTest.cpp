// The automation driver's protocol through the real binary: one answer per
// command whatever the line, values the game cannot hold refused, a drag
// across a scene load, a path of its own for every object, frame figures
// and audio sources, console lines that are not UTF-8, and waits for a condition.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/Script.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::Script;

const char* kAfterSplash = R"({"cmd":"wait","seconds":1.6})";

// A fresh installation past the splash, the notice accepted and Play just tapped.
Script PlayTapped() {
  Script s;
  s.add(kAfterSplash);
  s.add(R"({"cmd":"click","handler":"PrivacyOkay"})");
  s.add(R"({"cmd":"click","handler":"PlayBtn"})");
  return s;
}

int answers(const GameRun& run, int line) {
  int n = 0;
  for (const auto& j : run.out())
    if ((j.contains("reply") || j.contains("error")) && j.value("line", 0) == line) ++n;
  return n;
}

// A field of a reply, or null when the reply is no object or lacks it.
json at(const json& reply, const char* key) { return reply.is_object() && reply.contains(key) ? reply[key] : json(); }

struct Line {
  std::string text;
  bool ok;  // answered with a reply, else with an error
};

TEST(DriverE2E, EveryLineGetsExactlyOneAnswer) {
  test::TempDir dir;
  const std::string shot = (dir.path() / "shot.png").string();
  std::ofstream(dir.path() / "plain") << "a file, not a folder";
  const std::string unwritable = (dir.path() / "plain" / "shot.png").string();
  const std::vector<Line> lines = {
      {"not json", false},
      {"[]", false},
      {"42", false},
      {"{}", false},
      {R"({"cmd":5})", false},
      {R"({"cmd":"fly"})", false},
      {R"({"cmd":"wait"})", false},
      {R"({"cmd":"wait","frames":-1})", false},
      {R"({"cmd":"wait","seconds":1e300})", false},
      {R"({"cmd":"wait","seconds":"soon"})", false},
      {R"({"cmd":"wait","frames":1})", true},
      {R"({"cmd":"wait","seconds":0.05})", true},
      {R"({"cmd":"wait_until"})", false},
      {R"({"cmd":"wait_until","scene":"Nowhere","timeout":0.05})", false},
      {R"({"cmd":"wait_until","scene":"MainMenu","timeout":1e300})", false},
      {R"({"cmd":"wait_until","object":"PrivacyBox","active":"yes"})", false},
      {R"({"cmd":"wait_until","scene":"MainMenu","timeout":1})", true},
      {R"({"cmd":"click"})", false},
      {R"({"cmd":"click","handler":"PrivacyOkay","arg":1e300})", false},
      {R"({"cmd":"click","handler":"PrivacyOkay","arg":4294967296})", false},
      {R"({"cmd":"tap"})", false},
      {R"({"cmd":"tap","world":[1]})", false},
      {R"({"cmd":"tap","world":[1e300,0]})", false},
      {R"({"cmd":"tap","object":7})", false},
      {R"({"cmd":"tap","object":"Nobody"})", false},
      {R"({"cmd":"press"})", false},
      {R"({"cmd":"move","world":"here"})", false},
      {R"({"cmd":"touch","finger":64,"phase":"began","world":[0,0]})", false},
      {R"({"cmd":"touch","finger":1e300,"phase":"began","world":[0,0]})", false},
      {R"({"cmd":"touch","finger":1,"phase":"hover","world":[0,0]})", false},
      {R"({"cmd":"drag","object":"PrivacyBox"})", false},
      {R"({"cmd":"drag","object":"Nobody","to":[0,0]})", false},
      {R"({"cmd":"drag","object":"PrivacyBox","to":[0,0],"seconds":-1})", false},
      {R"({"cmd":"key"})", false},
      {R"({"cmd":"key","key":"home"})", false},
      {R"({"cmd":"load","scene":"Nowhere"})", false},
      {R"({"cmd":"load","scene":3})", false},
      // Which would name the scenes folder itself, cut short at the NUL.
      {R"({"cmd":"load","scene":"\u0000"})", false},
      {R"({"cmd":"load","scene":"Sub/MainMenu"})", false},
      {R"({"cmd":"global"})", false},
      {R"({"cmd":"global","name":"nothing"})", false},
      {R"({"cmd":"global","name":"addcount","float":1.5})", false},
      {R"({"cmd":"global","name":"ForUI","bool":"yes"})", false},
      {R"({"cmd":"global","name":"timeScale","string":"fast"})", false},
      {R"({"cmd":"find"})", false},
      {R"({"cmd":"find","name":3})", false},
      {R"({"cmd":"query"})", false},
      {R"({"cmd":"query","object":"Nobody"})", false},
      {R"({"cmd":"pref"})", false},
      {R"({"cmd":"pref","get":"Music","type":3})", false},
      {R"({"cmd":"pref","set":"Probe"})", false},
      {R"({"cmd":"screenshot"})", false},
      {R"({"cmd":"screenshot","path":")" + unwritable + R"("})", false},
      {R"({"cmd":"network"})", false},
      {R"({"cmd":"network","online":"yes"})", false},
      {R"({"cmd":"stats","reset":"yes"})", false},
      // Every command once, well formed.
      {R"({"cmd":"scene"})", true},
      {R"({"cmd":"find","name":"PrivacyBox"})", true},
      {R"({"cmd":"find","tag":"MainCamera"})", true},
      {R"({"cmd":"find","component":"Camera"})", true},
      {R"({"cmd":"query","object":"PrivacyBox"})", true},
      {R"({"cmd":"global","name":"addcount"})", true},
      {R"({"cmd":"global","name":"timeScale","float":1})", true},
      {R"({"cmd":"pref","get":"Music"})", true},
      {R"({"cmd":"pref","get":"Music","type":"float"})", true},
      {R"({"cmd":"pref","set":"Probe","int":3})", true},
      {R"({"cmd":"pref","set":"Probe","float":0.5})", true},
      {R"({"cmd":"stats"})", true},
      {R"({"cmd":"stats","reset":true})", true},
      {R"({"cmd":"network","online":false})", true},
      {R"({"cmd":"screenshot","path":")" + shot + R"("})", true},
      {R"({"cmd":"drag","object":"PrivacyBox","to":[0,1],"seconds":0.1})", true},
      {R"({"cmd":"press","world":[4,8]})", true},
      {R"({"cmd":"move","world":[4,7]})", true},
      {R"({"cmd":"release"})", true},
      {R"({"cmd":"touch","finger":1,"phase":"began","world":[4,8]})", true},
      {R"({"cmd":"touch","finger":1,"phase":"moved","world":[4,7]})", true},
      {R"({"cmd":"touch","finger":1,"phase":"ended","world":[4,7]})", true},
      {R"({"cmd":"tap","world":[4,8]})", true},
      {R"({"cmd":"tap","object":"PrivacyBox"})", true},
      {R"({"cmd":"click","handler":"PrivacyOkay"})", true},
      {R"({"cmd":"load","scene":"MainMenu"})", true},
      {R"({"cmd":"key","key":"back"})", true},
      {R"({"cmd":"quit"})", true},
  };
  Script s;
  for (const auto& l : lines) s.add(l.text);
  s.add(R"({"cmd":"scene"})");  // after quit: never read
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    EXPECT_EQ(answers(run, line), 1) << lines[i].text << "\n" << run.dump();
    EXPECT_EQ(run.error(line).empty(), lines[i].ok) << lines[i].text << ": " << run.error(line);
  }
  EXPECT_EQ(answers(run, static_cast<int>(lines.size()) + 1), 0);
}

struct Refusal {
  const char* set;   // a value the game cannot hold
  const char* read;  // reads the value back
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.set; }

class DriverRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(DriverRefusal, IsAnErrorAndLeavesTheValueAsItWas) {
  const Refusal& r = GetParam();
  test::TempDir dir;
  Script s;
  const int before = s.add(r.read);
  const int set = s.add(r.set);
  const int after = s.add(r.read);
  const int frames = s.add(R"({"cmd":"wait","frames":30})");  // game time still goes on
  // A catching game keeps a repeating spawn timer, which a boundless time scale once froze.
  GameRun run(s.text(), dir.path(), {"--scene", "AppleMiniGame"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_NE(run.error(set), "") << run.dump();
  EXPECT_TRUE(run.reply(set).is_null());
  EXPECT_FALSE(run.reply(before).is_null()) << run.dump();
  EXPECT_EQ(run.reply(after), run.reply(before));
  EXPECT_EQ(run.reply(frames), true);
}

INSTANTIATE_TEST_SUITE_P(
    TooBig, DriverRefusal,
    ::testing::Values(
        Refusal{R"({"cmd":"global","name":"timeScale","float":1e300})", R"({"cmd":"global","name":"timeScale"})"},
        Refusal{R"({"cmd":"global","name":"timeScale","float":100.5})", R"({"cmd":"global","name":"timeScale"})"},
        Refusal{R"({"cmd":"global","name":"timeScale","float":-1})", R"({"cmd":"global","name":"timeScale"})"},
        Refusal{R"({"cmd":"global","name":"timeScale","int":4294967296})", R"({"cmd":"global","name":"timeScale"})"},
        Refusal{R"({"cmd":"global","name":"addcount","int":4294967297})", R"({"cmd":"global","name":"addcount"})"},
        Refusal{R"({"cmd":"global","name":"addcount","int":-2147483649})", R"({"cmd":"global","name":"addcount"})"},
        Refusal{R"({"cmd":"global","name":"addcount","int":18446744073709551615})",
                R"({"cmd":"global","name":"addcount"})"},
        Refusal{R"({"cmd":"global","name":"MaskingHandler.value","float":1e300})",
                R"({"cmd":"global","name":"MaskingHandler.value"})"},
        Refusal{R"({"cmd":"pref","set":"Probe","int":4294967297})", R"({"cmd":"pref","get":"Probe"})"},
        Refusal{R"({"cmd":"pref","set":"Probe","float":1e300})", R"({"cmd":"pref","get":"Probe"})"},
        Refusal{R"({"cmd":"pref","set":"Probe","float":-1e39})", R"({"cmd":"pref","get":"Probe"})"}));

TEST(DriverE2E, ValuesAtTheEdgeOfWhatTheGameHoldsAreStored) {
  test::TempDir dir;
  Script s;
  s.add(R"({"cmd":"pref","set":"Probe","int":2147483647})");
  const int maxInt = s.add(R"({"cmd":"pref","get":"Probe"})");
  s.add(R"({"cmd":"pref","set":"Probe","int":-2147483648})");
  const int minInt = s.add(R"({"cmd":"pref","get":"Probe"})");
  const int fastest = s.add(R"({"cmd":"global","name":"timeScale","float":100})");
  const int ran = s.add(R"({"cmd":"wait","frames":6})");
  const int stopped = s.add(R"({"cmd":"global","name":"timeScale","int":0})");
  GameRun run(s.text(), dir.path(), {"--scene", "AppleMiniGame"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(at(run.reply(maxInt), "int"), 2147483647);
  EXPECT_EQ(at(run.reply(minInt), "int"), -2147483648LL);
  EXPECT_EQ(run.reply(fastest), 100.0);
  EXPECT_EQ(run.reply(ran), true);
  EXPECT_EQ(run.reply(stopped), 0.0);
}

TEST(DriverE2E, ADragAcrossASceneLoadFollowsTheNewCamera) {
  test::TempDir dir;
  Script s = PlayTapped();
  s.add(R"({"cmd":"wait_until","scene":"LoadingScene","timeout":2})");
  // The loading screen moves on after four seconds, in the middle of the drag.
  const int drag = s.add(R"({"cmd":"drag","object":"LoadingIcon","to":[2,3],"seconds":5})");
  const int scene = s.add(R"({"cmd":"scene"})");
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump().substr(0, 4000);
  EXPECT_EQ(run.reply(drag), true) << run.dump();
  EXPECT_EQ(run.reply(scene), "FruitsSelectionScene");
}

TEST(DriverE2E, RepeatedNamesGetPathsOfTheirOwnThatEveryCommandTakes) {
  test::TempDir dir;
  Script s;
  s.add(R"({"cmd":"wait","seconds":1})");
  s.add(R"({"cmd":"click","handler":"OkBtn"})");
  s.add(R"({"cmd":"wait","seconds":6})");  // several apples in the air at once
  const int apples = s.add(R"({"cmd":"find","tag":"Apple"})");
  const int byName = s.add(R"({"cmd":"find","name":"Apple"})");
  const int first = s.add(R"({"cmd":"query","object":"Apple[0]"})");
  const int second = s.add(R"({"cmd":"query","object":"Apple[1]"})");
  const int bare = s.add(R"({"cmd":"query","object":"Apple"})");
  const int waited = s.add(R"({"cmd":"wait_until","object":"Apple[1]","timeout":0})");
  const int tapped = s.add(R"({"cmd":"tap","object":"Apple[1]"})");
  const int dragged = s.add(R"({"cmd":"drag","object":"Apple[0]","to":[0,0],"seconds":0.05})");
  const int past = s.add(R"({"cmd":"query","object":"Apple[99]"})");
  const int cameras = s.add(R"({"cmd":"find","component":"Camera"})");
  const int sources = s.add(R"({"cmd":"find","component":"AudioSource"})");
  const int none = s.add(R"({"cmd":"find","component":"NoSuchType"})");
  GameRun run(s.text(), dir.path(), {"--scene", "AppleMiniGame"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  const json paths = run.reply(apples);
  ASSERT_GE(paths.size(), 2u) << run.dump();
  EXPECT_EQ(run.reply(byName), paths);
  EXPECT_EQ(std::set<json>(paths.begin(), paths.end()).size(), paths.size()) << paths;
  EXPECT_EQ(paths[0], "Apple[0]");
  EXPECT_EQ(at(run.reply(first), "path"), "Apple[0]");
  EXPECT_EQ(at(run.reply(second), "path"), "Apple[1]");
  EXPECT_NE(at(run.reply(first), "position"), at(run.reply(second), "position"));
  EXPECT_EQ(at(run.reply(bare), "position"), at(run.reply(first), "position"));  // a bare name: the first, as always
  for (int line : {waited, tapped, dragged}) EXPECT_EQ(run.reply(line), true) << line << " " << run.error(line);
  EXPECT_EQ(run.error(past), "no object \"Apple[99]\"");
  EXPECT_EQ(run.reply(cameras), json::array({"mainCam"}));
  EXPECT_EQ(run.reply(sources), json::array({"SoundManager/effectSource", "SoundManager/loopSource",
                                             "SoundManager/loop2Source", "BgSound"}));
  EXPECT_EQ(run.reply(none), json::array());
}

TEST(DriverE2E, StatsKeepTheLongestFramesAndCountTheSlowOnesUntilReset) {
  test::TempDir dir;
  Script s;
  s.add(R"({"cmd":"stats","reset":true})");
  s.add(R"({"cmd":"wait","frames":10})");
  s.add(R"({"cmd":"load","scene":"FruitsSelectionScene"})");
  s.add(R"({"cmd":"wait","frames":10})");
  const int measured = s.add(R"({"cmd":"stats","reset":true})");
  const int fresh = s.add(R"({"cmd":"stats"})");
  GameRun run(s.text(), dir.path(), {"--draw-every-frame"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  const json m = run.reply(measured);
  ASSERT_TRUE(m.is_object() && m.contains("logicMaxMs")) << run.dump();
  EXPECT_EQ(m["frames"], 21);
  EXPECT_EQ(m["drawnFrames"], 21);
  EXPECT_GT(m["logicMaxMs"].get<double>(), 0.0);
  EXPECT_GE(m["logicMaxMs"].get<double>(), m["logicP99Ms"].get<double>());
  EXPECT_GE(m["drawMaxMs"].get<double>(), m["drawP99Ms"].get<double>());
  EXPECT_GT(m["drawMaxMs"].get<double>(), 0.0);
  EXPECT_GE(m["slowFrames"].get<long>(), 0);
  EXPECT_LE(m["slowFrames"].get<long>(), 21);
  const json f = run.reply(fresh);
  ASSERT_TRUE(f.is_object() && f.contains("slowFrames")) << run.dump();
  EXPECT_EQ(f["frames"], 0);
  EXPECT_EQ(f["logicMaxMs"], 0.0);
  EXPECT_EQ(f["drawMaxMs"], 0.0);
  EXPECT_EQ(f["slowFrames"], 0);
}

TEST(DriverE2E, QueryOfAnAudioSourceShowsTheMusicSwitchedOff) {
  test::TempDir dir;
  Script s;
  s.add(kAfterSplash);
  s.add(R"({"cmd":"click","handler":"PrivacyOkay"})");
  const int on = s.add(R"({"cmd":"query","object":"BgSound"})");
  s.add(R"({"cmd":"click","handler":"settingPanelOpen"})");
  s.add(R"({"cmd":"click","handler":"MusicBtn"})");
  const int off = s.add(R"({"cmd":"query","object":"BgSound"})");
  const int silent = s.add(R"({"cmd":"query","object":"loop2Source"})");
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(at(run.reply(on), "audio"), (json{{"clip", "BgMusic"}, {"loop", true}, {"mute", false}, {"playing", true},
                                          {"paused", false}, {"volume", 1.0}}));
  EXPECT_EQ(at(at(run.reply(off), "audio"), "volume"), 0.0);
  EXPECT_EQ(at(at(run.reply(off), "audio"), "clip"), "BgMusic");
  EXPECT_EQ(at(at(run.reply(silent), "audio"), "playing"), false);
  EXPECT_TRUE(at(at(run.reply(silent), "audio"), "clip").is_null());
}

TEST(DriverE2E, AConsoleLineThatIsNotUtf8IsPrintedAndTheRunGoesOn) {
  test::TempDir dir;
  const auto data = dir.path() / "caf\xe9";  // a Latin-1 folder name, quoted by the settings warning
  std::filesystem::create_directories(data);
  std::ofstream(data / "settings.json") << "{ damaged";
  Script s;
  const int scene = s.add(R"({"cmd":"scene"})");
  GameRun run(s.text(), data);
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_GE(run.logged("settings.json", "warning"), 1) << run.dump();
  EXPECT_EQ(run.reply(scene), "MainMenu");
}

TEST(DriverE2E, WaitUntilLogAnswersAtTheFrameOfItsOnlyLineAndTakesIt) {
  test::TempDir dir;
  Script s = PlayTapped();
  // The loading screen prints this once, some frames after the tap.
  const int seen = s.add(R"({"cmd":"wait_until","log":"Yes in Scene","timeout":3})");
  const int again = s.add(R"({"cmd":"wait_until","log":"Yes in Scene","timeout":0.5})");
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  ASSERT_EQ(run.loggedExactly("Yes in Scene"), 1) << run.dump();
  EXPECT_EQ(run.reply(seen), true) << run.error(seen);
  EXPECT_EQ(run.frameOfReply(seen), run.frameOfLog("Yes in Scene"));
  EXPECT_EQ(run.error(again).rfind("timeout after 0.5", 0), 0u) << run.dump();
  EXPECT_EQ(run.frameOfReply(again), run.frameOfReply(seen) + 30);
}

struct AlreadyTrue {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> before;  // the commands before the wait
  const char* wait;
};

void PrintTo(const AlreadyTrue& c, std::ostream* os) { *os << c.name; }

class DriverWaitAlreadyTrue : public ::testing::TestWithParam<AlreadyTrue> {};

TEST_P(DriverWaitAlreadyTrue, IsAnsweredTrueWithoutRunningAFrame) {
  test::TempDir dir;
  Script s;
  int before = 0;
  for (const auto& c : GetParam().before) before = s.add(c);
  const int wait = s.add(GetParam().wait);
  GameRun run(s.text(), dir.path(), GetParam().args);
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(wait), true) << run.error(wait);
  EXPECT_EQ(run.frameOfReply(wait), run.frameOfReply(before)) << run.dump();
}

const char* kOneFrame = R"({"cmd":"wait","frames":1})";

INSTANTIATE_TEST_SUITE_P(
    Conditions, DriverWaitAlreadyTrue,
    ::testing::Values(
        AlreadyTrue{"Scene", {}, {kOneFrame}, R"({"cmd":"wait_until","scene":"MainMenu","timeout":1})"},
        AlreadyTrue{"ObjectActive", {}, {kOneFrame}, R"({"cmd":"wait_until","object":"mainCam","active":true,"timeout":1})"},
        AlreadyTrue{"ObjectMissing", {}, {kOneFrame},
                    R"({"cmd":"wait_until","object":"NoSuchObject","active":false,"timeout":1})"},
        // Printed while the game started, before any command was read.
        AlreadyTrue{"LogAtStart", {}, {R"({"cmd":"scene"})"},
                    R"({"cmd":"wait_until","log":"Setting Player Pref","timeout":1})"},
        // Printed in the last frame of the command before; the first wait takes the lines of the start,
        // some of which hold the digit too.
        AlreadyTrue{"LogOfTheCommandBefore",
                    {"--scene", "FruitsSelectionScene"},
                    {R"({"cmd":"wait_until","log":"Setting Player Pref","timeout":1})",
                     R"({"cmd":"click","handler":"FruitsBtnPress","arg":3})"},
                    R"({"cmd":"wait_until","log":"3","timeout":1})"}),
    [](const ::testing::TestParamInfo<AlreadyTrue>& p) { return std::string(p.param.name); });

}  // namespace
