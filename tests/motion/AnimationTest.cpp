/*
 * Checks how animation clips pose objects, fire events and report bad input by running a real
 * engine on JSON clip files. The fixture makes a private asset folder, points the engine's assets
 * at it and collects log messages. A test writes its clips there first, builds an object that may
 * play them, then calls play and advances the clock with steps of chosen length. What the clip did
 * is read back from the object's transform and components, from the arguments an event recorder
 * collected, and from the logged messages.
 */
#include "platform/motion/Animation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/ClipLibrary.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/Assets.h"

namespace fs = std::filesystem;

namespace {

// Records the events it receives; `onMark` lets a test act inside the handler.
class EventLog : public eng::Component {
  RT_COMPONENT(EventLog)
 public:
  EventLog() {
    handler("Mark", [this](int arg) {
      // Recorded before the callback runs, so the mark is kept even when the callback destroys
      // this object or switches the clip.
      marks.push_back(arg);
      if (onMark) onMark(arg);
    });
  }
  std::vector<int> marks;
  std::function<void(int)> onMark;
};

// Events listed out of time order on purpose; two share a time.
const char* kBeats = R"({"length": 1, "loop": %LOOP%, "events": [
  {"time": 1, "handler": "Mark", "arg": 3},
  {"time": 0.5, "handler": "Mark", "arg": 1},
  {"time": 0, "handler": "Mark", "arg": 0},
  {"time": 0.5, "handler": "Mark", "arg": 2}]})";

// GoogleTest builds a new fixture for each test, so the engine, the folder and the message lists
// start fresh. Loops inside one test share them and must clean up or use new names.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    // A random number plus a clock tick keeps test processes that run at the same time out of each
    // other's folders.
    root_ = fs::temp_directory_path() / ("anim-test-" + std::to_string(rd()) + "-" + std::to_string(tick));
    fs::create_directories(root_ / "anims");
    fs::create_directories(root_ / "sprites" / "T");
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
    // Gives the sprite keys "T/A" and "T/B" real files to resolve to.
    for (const char* s : {"A", "B"}) write("sprites/T/" + std::string(s) + ".svg", svg);
    eng::Assets::setRoot(root_.string());
    // The sink holds `this`, so it must not outlive the fixture. Anything that is not an error
    // lands in `warnings_`, so a check that it is empty covers the other levels too.
    eng::setLogSink([this](eng::LogLevel level, std::string_view text) {
      (level == eng::LogLevel::Error ? errors_ : warnings_).emplace_back(text);
    });
  }

  void TearDown() override {
    // Must come before the members are destroyed: `errors_` and `warnings_` are declared after
    // `engine_` and so go first, and a message logged while the engine shuts down would otherwise
    // reach dead vectors.
    eng::setLogSink({});
    // With an error code, `remove_all` does not throw, so a failed cleanup does not fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void write(const std::string& relative, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // caller goes on to load it.
    std::ofstream(root_ / relative, std::ios::trunc) << text;
  }

  void clip(const std::string& name, std::string text, bool loop = false) {
    // Replaces the first placeholder only; 6 is the length of "%LOOP%". Text without one is
    // written as it stands, and `loop` then has no effect.
    if (auto at = text.find("%LOOP%"); at != std::string::npos) text.replace(at, 6, loop ? "true" : "false");
    write("anims/" + name + ".json", text);
  }

  // An object with an Animation that may play `clips` and an event recorder.
  eng::Animation* animated(const std::vector<std::string>& clips, EventLog** log = nullptr) {
    eng::GameObject& o = engine_.world.create("Chef");
    if (log) *log = o.add<EventLog>();
    auto* a = o.add<eng::Animation>();
    a->setClips(clips);
    // Playback starts only when the test calls play, so time zero is known.
    a->setPlayAutomatically(false);
    return a;
  }

  void step(float seconds) {
    // The two halves of a frame. A test that must look at an object after its destruction but
    // before it is gone calls tick alone and leaves endFrame for later.
    engine_.tick(seconds);
    engine_.endFrame();
  }

  fs::path root_;
  eng::Engine engine_{eng::EngineConfig{}};
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
};

TEST_F(AnimationTest, PosesFollowTheKeysOfEachInterpolation) {
  clip("Pose", R"({"length": 1, "tracks": [
    {"path": "Hand/Finger", "property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]},
    {"path": "Hand/Finger", "property": "localPosition.y",
     "keys": [{"time": 0, "value": 0, "interp": "step"}, {"time": 0.5, "value": 4}]},
    {"property": "localRotation", "keys": [{"time": 0.2, "value": 0, "interp": "smooth"}, {"time": 0.6, "value": 100}]},
    {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}, {"time": 1, "value": 1}]},
    {"path": "Hand", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.75, "value": false}]},
    {"property": "sprite", "keys": [{"time": 0, "value": "T/A"}, {"time": 0.5, "value": "T/B"}]}]})");
  eng::Animation* a = animated({"Pose"});
  eng::GameObject& self = a->gameObject();
  auto* sprite = self.add<eng::SpriteRenderer>();
  // The names and nesting match the track paths "Hand" and "Hand/Finger", which start below the
  // animated object. Tracks without a path act on that object itself.
  eng::GameObject& hand = engine_.world.create("Hand", &self);
  eng::GameObject& finger = engine_.world.create("Finger", &hand);

  // Expected state at time t. Rotation at 0.25 is (0.25 - 0.2) / 0.4 = 0.125 of the way, and
  // 0.125² * (3 - 2 * 0.125) gives about 4.3 degrees; at 0.5 it is 0.75 of the way, giving 84.375.
  struct Row {
    float t, x, y, rotation, alpha;
    bool handShown;
    const char* sprite;
  };
  // Rotation: smoothstep from 0.2 to 0.6, held before its first key and after its last.
  const Row rows[] = {
      {0.25f, 2.5f, 0.0f, 100.0f * (0.015625f * (3.0f - 0.25f)), 0.5f, true, "T/A"},
      {0.125f, 1.25f, 0.0f, 0.0f, 0.75f, true, "T/A"},
      {0.5f, 5.0f, 4.0f, 100.0f * (0.5625f * (3.0f - 1.5f)), 0.0f, true, "T/B"},
      {0.75f, 7.5f, 4.0f, 100.0f, 0.5f, false, "T/B"},
      {1.0f, 10.0f, 4.0f, 100.0f, 1.0f, false, "T/B"},
      {2.0f, 10.0f, 4.0f, 100.0f, 1.0f, false, "T/B"},  // a clip that does not loop holds its end
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("t = " + std::to_string(r.t));
    // Starts again from zero for each row, so one step of r.t lands on that time. The second row
    // is earlier than the first, so a pose left over from the last row would show.
    a->play("Pose");
    step(r.t);
    EXPECT_FLOAT_EQ(finger.localPosition().x, r.x);
    EXPECT_FLOAT_EQ(finger.localPosition().y, r.y);
    EXPECT_NEAR(self.localRotation(), r.rotation, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->color().a, r.alpha);
    EXPECT_EQ(hand.activeSelf(), r.handShown);
    ASSERT_NE(sprite->sprite(), nullptr);
    EXPECT_EQ(sprite->sprite()->path, r.sprite);
    // Reaching the length exactly already ends the clip, so the row at 1.0 expects false.
    EXPECT_EQ(a->isPlaying(), r.t < 1.0f);
  }
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(AnimationTest, EventsFireOncePerCrossingInOrderWhateverTheFrameSteps) {
  clip("Once", kBeats, false);
  clip("Loop", kBeats, true);
  struct Case {
    bool loop;
    std::vector<float> steps;  // every pattern adds up to 2.75 s exactly
  };
  // 11 * 0.25 and 44 * 0.0625 are both 2.75. These steps are exact in binary, so no rounding can
  // push an event across a frame border.
  const std::vector<float> quarters(11, 0.25f), sixteenths(44, 0.0625f);
  const Case cases[] = {
      {false, quarters}, {false, {2.75f}}, {false, {0.5f, 0.5f, 1.75f}},
      {true, quarters},  {true, sixteenths}, {true, {2.75f}}, {true, {0.5f, 0.5f, 1.0f, 0.75f}}, {true, {0.75f, 2.0f}},
  };
  // Sorted by time, with the two events at 0.5 in file order. Those at 0 and at the full length
  // both count.
  const std::vector<int> once = {0, 1, 2, 3};
  // 2.75 s is two whole rounds and 0.75 of a third: 4 + 4 + 3 marks. At each wrap the end event,
  // 3, comes before the start event, 0.
  const std::vector<int> looped = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.loop ? "loop" : "once") + ", " + std::to_string(c.steps.size()) + " steps");
    EventLog* log = nullptr;
    eng::Animation* a = animated({c.loop ? "Loop" : "Once"}, &log);
    a->play(c.loop ? "Loop" : "Once");
    for (float s : c.steps) step(s);
    EXPECT_EQ(log->marks, c.loop ? looped : once);
    EXPECT_EQ(a->isPlaying(), c.loop);
    EXPECT_NEAR(a->time(), c.loop ? 0.75f : 1.0f, 1e-5f);
    // The cases share one world, so the object goes before the next case makes its own.
    engine_.world.destroy(a->gameObject());
    engine_.endFrame();
  }
}

TEST_F(AnimationTest, NoEventReachesAnObjectDestroyedByAHandler) {
  clip("Doom", R"({"length": 1, "loop": true, "events": [
    {"time": 0.25, "handler": "Mark", "arg": 1}, {"time": 0.25, "handler": "Mark", "arg": 2},
    {"time": 0.5, "handler": "Mark", "arg": 3}]})");
  EventLog* first = nullptr;
  eng::Animation* a = animated({"Doom"}, &first);
  auto* second = a->gameObject().add<EventLog>();
  // Both recorders sit on the destroyed object. The first hears the event first, so the second
  // must miss even the mark that caused the destruction.
  first->onMark = [this, a](int) { engine_.world.destroy(a->gameObject()); };
  a->play("Doom");
  // One tick crosses all three events. Without endFrame the object is not yet gone, so both
  // recorders can still be read.
  engine_.tick(1.0f);
  EXPECT_EQ(first->marks, std::vector<int>{1});
  EXPECT_TRUE(second->marks.empty());
  engine_.tick(1.0f);  // destroyed, not yet gone: still silent
  EXPECT_EQ(first->marks, std::vector<int>{1});
  // From here the object is gone, so neither recorder is touched again; the last step only shows
  // that the engine runs on without a warning.
  engine_.endFrame();
  step(1.0f);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(AnimationTest, AHandlerThatSwitchesClipEndsTheOldClipsEventsThatFrame) {
  clip("Wave", R"({"length": 1, "events": [
    {"time": 0.25, "handler": "Mark", "arg": 1}, {"time": 0.5, "handler": "Mark", "arg": 2}]})");
  clip("Bow", R"({"length": 1, "events": [
    {"time": 0, "handler": "Mark", "arg": 10}, {"time": 0.5, "handler": "Mark", "arg": 11}]})");
  EventLog* log = nullptr;
  eng::Animation* a = animated({"Wave", "Bow"}, &log);
  log->onMark = [a](int arg) {
    if (arg == 1) a->play("Bow");
  };
  a->play("Wave");
  // Long enough to cross both events of "Wave", yet mark 2 is dropped after the switch. The rest
  // of the frame is not handed to "Bow", which stays at 0 with its own first event still to come.
  step(1.0f);
  EXPECT_EQ(log->marks, std::vector<int>{1});
  EXPECT_EQ(a->currentClip(), "Bow");
  EXPECT_FLOAT_EQ(a->time(), 0.0f);
  step(0.25f);
  EXPECT_EQ(log->marks, (std::vector<int>{1, 10}));
}

TEST_F(AnimationTest, TimeScaleZeroFreezesPoseAndEvents) {
  clip("Slide", R"({"length": 1, "tracks": [
    {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 8}]}],
    "events": [{"time": 0, "handler": "Mark"}, {"time": 0.5, "handler": "Mark", "arg": 5}]})");
  EventLog* log = nullptr;
  eng::Animation* a = animated({"Slide"}, &log);
  a->play("Slide");
  engine_.time.timeScale = 0.0f;
  // With a running clock these 1.5 s would pass the end of the clip. Even the event at time 0
  // waits for the clock to move.
  for (int i = 0; i < 3; ++i) step(0.5f);
  EXPECT_FLOAT_EQ(a->gameObject().localPosition().x, 0.0f);
  EXPECT_TRUE(log->marks.empty());
  EXPECT_TRUE(a->isPlaying());
  engine_.time.timeScale = 1.0f;
  step(0.5f);
  EXPECT_FLOAT_EQ(a->gameObject().localPosition().x, 4.0f);
  // The first event has no "arg" in the file and arrives as 0.
  EXPECT_EQ(log->marks, (std::vector<int>{0, 5}));
}

TEST_F(AnimationTest, DefaultClipStartsAndAnUnknownNameChangesNothing) {
  clip("Idle", R"({"length": 2, "loop": true, "tracks": [
    {"property": "localScale.x", "keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3}]}]})");
  eng::GameObject& o = engine_.world.create("Parent");
  eng::GameObject& hint = engine_.world.create("HandPointer", &o);
  // Built by hand rather than with `animated`, which turns off the automatic start this test
  // relies on.
  auto* a = hint.add<eng::Animation>();
  a->setClips({"Idle"});
  a->setDefaultClip("Idle");
  step(0.5f);
  ASSERT_EQ(a->currentClip(), "Idle");
  a->play("HandPointingForSugar");
  EXPECT_EQ(a->currentClip(), "Idle");
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->time(), 0.5f);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("Parent/HandPointer"), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[0].find("HandPointingForSugar"), std::string::npos) << warnings_[0];
  step(0.5f);
  // One second into a two-second ramp from 1 to 3. A restart caused by the unknown name would give
  // 1.5 instead.
  EXPECT_FLOAT_EQ(hint.localScale().x, 2.0f);
}

TEST_F(AnimationTest, MalformedClipFilesAreReportedWithTheFileAndPlace) {
  // A good track placed before a bad one, so the message has to name track 1, counted from zero.
  const char* track0 = R"({"property": "localPosition.x", "keys": [{"time": 0, "value": 0}]})";
  // Left open on purpose: a case adds the key array and the closing brackets.
  const std::string alphaKeys = R"({"length": 1, "tracks": [{"property": "alpha", "keys": )";
  struct Case {
    std::string text;  // empty: no file at all
    const char* says;
    bool usable;  // what can be read still plays
  };
  // Without a JSON object and a positive length there is no clip at all. Faults in tracks, events
  // or extra keys still leave one that loads, with a single error logged.
  const Case cases[] = {
      {"", "not found", false},
      {"{ \"length\": 1, ", "not valid JSON", false},
      {"[1, 2]", "a clip should be a JSON object", false},
      {R"({"loop": true})", "\"length\" should be a positive number", false},
      {R"({"length": -1})", "\"length\" should be a positive number", false},
      {R"({"length": 1, "tracks": {}})", "\"tracks\" should be an array", true},
      {std::string(R"({"length": 1, "tracks": [)") + track0 + R"(, {"property": "wobble", "keys": []}]})",
       "track 1: unknown property \"wobble\"", true},
      {R"({"length": 1, "tracks": [{"keys": [{"time": 0, "value": 0}]}]})", "track 0: \"property\" should be", true},
      {R"({"length": 1, "tracks": [{"property": "alpha", "keys": []}]})", "track 0: \"keys\" should be a non-empty",
       true},
      {alphaKeys + R"([{"time": 0.5, "value": 1}, {"time": 0.2, "value": 0}]}]})",
       "track 0 key 1: keys should be in time order", true},
      {alphaKeys + R"([{"time": 0, "value": 1}, {"time": 3, "value": 0}]}]})",
       "track 0 key 1: \"time\" should be a number from 0", true},
      {R"({"length": 1, "tracks": [{"property": "color.r", "keys": [{"time": 0, "value": "red"}]}]})",
       "track 0 key 0: \"value\" should be a number", true},
      {R"({"length": 1, "tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})",
       "track 0 key 0: \"value\" should be true or false", true},
      {R"({"length": 1, "tracks": [{"property": "sprite", "keys": [{"time": 0, "value": 7}]}]})",
       "track 0 key 0: \"value\" should be a sprite path", true},
      {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1, "interp": "bouncy"}]}]})",
       "track 0 key 0: \"interp\" should be", true},
      {R"({"length": 1, "events": [{"time": 0.5}]})", "event 0: \"handler\" should be", true},
      {R"({"length": 1, "events": [{"time": 0, "handler": "Mark"}, {"time": 0.5, "handler": "Mark", "arg": 1.5}]})",
       "event 1: \"arg\" should be an integer", true},
      {R"({"length": 1, "tracks": [], "speed": 2})", "unknown key \"speed\"", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A fresh name per case, because the library reads a name once and would not report a second
    // file under it.
    const std::string name = "Bad" + std::to_string(n++);
    SCOPED_TRACE(name + ": " + c.says);
    if (!c.text.empty()) clip(name, c.text);
    errors_.clear();
    const eng::AnimationClip* loaded = eng::ClipLibrary::get(name);
    EXPECT_EQ(loaded != nullptr, c.usable);
    // Stops the test here on a mismatch, since the next lines read `errors_[0]`.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find((root_ / "anims" / (name + ".json")).string()), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(c.says), std::string::npos) << errors_[0];
    // Read once: asking again is quiet.
    eng::ClipLibrary::get(name);
    EXPECT_EQ(errors_.size(), 1u);
    // Playing what is left must be harmless.
    EventLog* log = nullptr;
    eng::Animation* a = animated({name}, &log);
    a->play(name);
    // 4 * 0.3 = 1.2 s, past the length of 1 that the usable clips share. They have ended by then,
    // and the unusable ones are not playing either, so one check fits both.
    for (int i = 0; i < 4; ++i) step(0.3f);
    EXPECT_FALSE(a->isPlaying());
  }
}

}  // namespace
