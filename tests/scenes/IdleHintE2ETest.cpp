// The hands that show a child what to do: none flashes before its scene's first
// hint, and after three seconds without a touch each step of roll making, the
// cup decoration and the final decoration points at what comes next (a touch
// hides it again; a step with its own hint, or nothing left to do, shows none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::query;
using test::Script;

Script sceneStart(const std::string& scene) {
  Script s;
  test::openAccepted(s, scene);
  s.add(test::waitFrames(1));
  return s;
}

TEST(IdleHintE2E, NoHintHandShowsBeforeTheScenesFirstHint) {
  const struct {
    const char* scene;
    const char* sprite;
  } cases[] = {
      {"MixingScene", "HandPointingObj/Hand/HandSprite"},
      {"RollMakingScene", "HandPointingObj/Hand/HandSprite"},
      {"CupDecorationScene", "PointingObject/Hand/HandSprite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    Script s = sceneStart(c.scene);
    std::vector<int> frames;
    for (int i = 0; i < 30; ++i) {
      frames.push_back(s.add(query(c.sprite)));
      s.add(test::waitFrames(1));
    }
    test::TempDir dir;
    GameRun run(s.text(), dir.path());
    ASSERT_EQ(run.status(), 0) << run.dump();
    for (int line : frames) EXPECT_EQ(run.reply(line)["color"][3].get<float>(), 0.0f) << "line " << line;
  }
}

// One step of a scene: what the test does first, then where the hand must point after the wait
// ("" for no hand).
struct Step {
  std::vector<std::string> actions;
  std::string target;
};

TEST(IdleHintE2E, EveryStepWithoutItsOwnHintPointsAtWhatComesNext) {
  const auto tap = [](const std::string& o) { return R"({"cmd":"tap","object":")" + o + R"("})"; };
  const struct {
    const char* scene;
    std::vector<Step> steps;
  } cases[] = {
      {"RollMakingScene",
       {{{}, "SyrupBottles0"},
        // The rubbing hand shows what to do with the syrup.
        {{tap("SyrupBottles2")}, ""}}},
      {"CupDecorationScene",
       {{{}, "CupsButton0"},
        {{tap("CupsButton0")}, "DoneButton"},
        {{tap("DoneButton")}, "CreamButton0"},
        // The cream bottle's own hand carries it to the cup; the tick comes back after the squirt.
        {{tap("CreamButton3"), test::wait(1.05f), test::dragBottleTo(0.2f, 0.6f)}, "DoneButton"},
        {{tap("DoneButton")}, ""}}},
      {"FinalDecorationScene",
       {{{}, "DecorationButton0"},
        {{tap("DecorationButton2")}, "AllJelliesButtons0"},
        {{tap("AllJelliesButtons4")}, "DoneBtn"},
        {{test::wait(1.0f), tap("DoneBtn")}, "FinalDoneButton"},
        // "Tap to eat!" takes over.
        {{tap("FinalDoneButton")}, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    Script s = sceneStart(c.scene);
    struct Lines {
      int early, hand, target;
    };
    std::vector<Lines> lines;
    for (const Step& step : c.steps) {
      for (const std::string& a : step.actions) s.add(a);
      s.add(test::wait(2.5f));
      const int early = s.add(query("IdleHand"));
      s.add(test::wait(1.0f));
      const int hand = s.add(query("IdleHand"));
      lines.push_back({early, hand, step.target.empty() ? 0 : s.add(query(step.target))});
    }
    test::TempDir dir;
    GameRun run(s.text(), dir.path());
    ASSERT_EQ(run.status(), 0) << run.dump();
    EXPECT_EQ(run.logged("", "error"), 0) << run.dump();
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i) + ", " + c.steps[i].target);
      const json early = run.reply(lines[i].early), hand = run.reply(lines[i].hand);
      EXPECT_EQ(early.value("clip", ""), "") << "a hand before three quiet seconds";
      if (c.steps[i].target.empty()) {
        EXPECT_EQ(hand.value("clip", ""), "");
        continue;
      }
      EXPECT_EQ(hand.value("clip", ""), "IdleHintTap");
      const json target = run.reply(lines[i].target);
      EXPECT_NEAR(hand["position"][0].get<float>(), target["position"][0].get<float>(), 1e-3f);
      EXPECT_NEAR(hand["position"][1].get<float>(), target["position"][1].get<float>(), 1e-3f);
    }
  }
}

}  // namespace
