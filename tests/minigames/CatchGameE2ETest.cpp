// The catching games played through the real game: ten catches finish it,
// the settings popup freezes it, Replay starts it over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::point;
using test::Script;

bool shown(const json& q) { return q.is_object() && q["activeInHierarchy"].get<bool>(); }

struct Member {
  const char* scene;
  int templates;  // entries of the spawner's list
  int good;       // the first `good` entries carry the adding tag
  const char* tag;
  float maxWidth;
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.scene; }

const Member kMembers[] = {
    {"AppleMiniGame", 1, 1, "Apple", 3.6f},
    {"FruitMiniGame", 11, 8, "Fruits", 3.6f},
    {"PineAppleMiniGame", 8, 5, "Fruits", 3.0f},
};

std::vector<std::pair<float, bool>> spawns(const Member& m, int count) {
  return test::catchSpawns(m.templates, m.good, count);
}

class CatchGameE2E : public ::testing::TestWithParam<Member> {};

TEST_P(CatchGameE2E, TenGoodCatchesFinishTheGameAndReplayStartsOver) {
  const Member& m = GetParam();
  test::TempDir dir;
  const auto fall = spawns(m, 60);
  Script s;
  s.add(test::wait(0.3f));
  const int hintEarly = s.add(test::query("HintBox"));
  s.add(test::wait(0.3f));
  const int hintShown = s.add(test::query("HintBox"));
  s.add(test::wait(1.5f));  // the timer ticks, but nothing falls during the hint
  const int fruitDuringHint = s.add(std::string(R"({"cmd":"find","tag":")") + m.tag + R"("})");
  s.add(test::click("OkBtn"));
  const int barShown = s.add(test::query("bar"));
  s.add(R"({"cmd":"wait_until","log":"next","timeout":2})");
  s.add(R"({"cmd":"wait_until","log":"next","timeout":2})");
  s.add(test::press(0.0f, -3.29f));
  std::vector<int> fills;
  for (size_t k = 0; fills.size() < 10; ++k) {
    // Fruit k+2 has just appeared and fruit k is half-way down: the basket
    // goes under a good one and well away from a messy one.
    const auto [x, good] = fall[k];
    const float to = good ? x : (x > 0 ? -m.maxWidth : m.maxWidth);
    s.add(R"({"cmd":"wait_until","log":"next","timeout":2})");
    s.add(test::move(to, -3.29f));
    s.add(test::wait(0.8f));
    if (good) fills.push_back(s.add(test::query("FillingBar")));
  }
  s.add(test::screenshot((dir.path() / "final.png").string()));
  const int popup = s.add(test::query("FinalPopup"));
  const int barHidden = s.add(test::query("bar"));
  const int left = s.add(std::string(R"({"cmd":"find","tag":")") + m.tag + R"("})");
  const int mess = s.add(R"({"cmd":"find","tag":"MessyFruits"})");
  const int basketBefore = s.add(test::query("Basket"));
  s.add(test::move(-3.0f, -3.29f));
  s.add(test::wait(2.0f));  // the timer goes on, but spawns nothing
  const int basketAfter = s.add(test::query("Basket"));
  const int leftLater = s.add(std::string(R"({"cmd":"find","tag":")") + m.tag + R"("})");
  s.add(test::release());
  s.add(test::click("ReplayBtnPress"));
  const int locked = s.add(test::query("AllButons1"));
  s.add(test::wait(0.7f));
  const int scene = s.add(test::scene());
  const int replayFill = s.add(test::query("FillingBar"));
  const int replayFruit = s.add(std::string(R"({"cmd":"find","tag":")") + m.tag + R"("})");
  const int replayPopup = s.add(test::query("FinalPopup"));
  s.add(test::wait(0.55f));
  const int replayHint = s.add(test::query("HintBox"));
  GameRun run(s.text(), dir.path(), {"--scene", m.scene});
  ASSERT_EQ(run.status(), 0) << run.dump();

  EXPECT_FALSE(shown(run.reply(hintEarly)));
  EXPECT_TRUE(shown(run.reply(hintShown)));
  EXPECT_EQ(run.reply(fruitDuringHint), json::array());
  EXPECT_TRUE(shown(run.reply(barShown)));
  for (int k = 0; k < 9; ++k)
    EXPECT_NEAR(run.reply(fills[k])["fillAmount"].get<float>(), 0.1f * (k + 1), 1e-4) << "catch " << k;
  // 0.1 added ten times in single precision passes 1; the image holds it at 1.
  EXPECT_EQ(run.reply(fills[9])["fillAmount"], 1.0);
  EXPECT_EQ(run.loggedExactly("Next Scene"), 1);
  EXPECT_EQ(run.loggedExactly("Basket"), 10) << "no messy catch";
  EXPECT_TRUE(shown(run.reply(popup)));
  EXPECT_FALSE(shown(run.reply(barHidden)));
  // The fruit still falling is gone; the ten caught ones ride in the basket.
  const json& paths = run.reply(left);
  EXPECT_EQ(paths.size(), 10u) << paths;
  for (const auto& p : paths) EXPECT_EQ(p.get<std::string>().rfind("Basket/", 0), 0u) << p;
  EXPECT_EQ(run.reply(leftLater), paths);
  EXPECT_EQ(run.reply(mess), json::array());
  EXPECT_EQ(run.reply(basketAfter)["position"], run.reply(basketBefore)["position"]);
  EXPECT_EQ(run.services("device", "vibrate"), 1);
  EXPECT_EQ(run.services("rating", "logEvent"), 1);
  EXPECT_EQ(run.services("rating", "showIfConditionsMet"), 1);

  EXPECT_FALSE(run.reply(locked)["interactable"].get<bool>());
  EXPECT_EQ(run.reply(scene), m.scene);
  EXPECT_EQ(run.reply(replayFill)["fillAmount"], 0.0);
  EXPECT_EQ(run.reply(replayFruit), json::array());
  EXPECT_FALSE(shown(run.reply(replayPopup)));
  EXPECT_TRUE(shown(run.reply(replayHint)));
  EXPECT_EQ(run.services("ads", "showInterstitial"), 0);
}

INSTANTIATE_TEST_SUITE_P(Family, CatchGameE2E, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& p) { return std::string(p.param.scene); });

}  // namespace

namespace {

TEST(CatchGamePopupE2E, TheOpenSettingsPopupFreezesFruitSpawnerAndBasket) {
  test::TempDir dir;
  Script s;
  s.add(test::wait(0.6f));
  s.add(test::click("OkBtn"));
  s.add(R"({"cmd":"wait_until","log":"next","timeout":2})");
  s.add(test::wait(0.5f));
  s.add(test::click("settingPanelOpen"));
  const int before = s.add(test::query("Apple"));
  const int basketBefore = s.add(test::query("Basket"));
  s.add(test::press(3.0f, -3.29f));
  s.add(test::wait(2.0f));
  const int after = s.add(test::query("Apple"));
  const int basketAfter = s.add(test::query("Basket"));
  const int count = s.add(R"({"cmd":"find","tag":"Apple"})");
  s.add(test::release());
  s.add(test::click("settingPanelClose"));
  s.add(test::wait(1.0f));
  const int resumed = s.add(test::query("Apple"));
  const int countLater = s.add(R"({"cmd":"find","tag":"Apple"})");
  GameRun run(s.text(), dir.path(), {"--scene", "AppleMiniGame"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(after)["position"], run.reply(before)["position"]) << "the fruit stands still in mid-air";
  EXPECT_EQ(run.reply(basketAfter)["position"], run.reply(basketBefore)["position"]);
  EXPECT_EQ(run.reply(count).size(), 1u) << "the spawner waits";
  EXPECT_LT(run.reply(resumed)["position"][1].get<float>(), run.reply(after)["position"][1].get<float>());
  EXPECT_EQ(run.reply(countLater).size(), 2u);
}

}  // namespace
