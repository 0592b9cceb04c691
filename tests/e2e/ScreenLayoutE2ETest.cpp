// Every screen a child's device has: from a 3:4 tablet to a 9:21 phone, a square foldable, a
// landscape window and a phone with a notch. In every scene, what the player taps (buttons,
// cards, tools, fruit) and the bars lie whole inside the screen less its safe area, and no two
// of them overlap, read from the driver's screenBox. Also the driver's view of the layout
// itself: the insets, the boxes, taps at a collider's centre, the margins that take no tap,
// and the camera fitted again when the screen's shape changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"
#include "support/LiveGame.h"
#include "support/Script.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::LiveGame;
using test::Script;

struct Box {
  std::string path;
  float x0, y0, x1, y1;
  int order;
  bool ui;
};

std::string text(const Box& b) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s [%.0f,%.0f - %.0f,%.0f]", b.path.c_str(), b.x0, b.y0, b.x1, b.y1);
  return buf;
}

// Boxes that share less than this many pixels each way only touch.
constexpr float kTouch = 2.0f;

bool overlap(const Box& a, const Box& b) {
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kTouch && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kTouch;
}

// Whether `part` is an object under `whole` in the hierarchy.
bool inside(const Box& part, const Box& whole) { return part.path.rfind(whole.path + "/", 0) == 0; }

// The objects the player handles in the world, by the start of their names (colliders that catch
// fruit or mark the floor are not touched by a finger).
bool worldTarget(const std::string& name) {
  for (const char* p : {"Floor", "OutsideCollider", "FruitsCollect", "Grass"})
    if (name.rfind(p, 0) == 0) return false;
  return true;
}

// The bars and plaques: drawn, not tapped, but covered by nothing a finger taps.
const char* const kBars[] = {"bar", "SideCorner", "BottomBar", "TitlePlate"};

struct Shape {
  const char* size;
  const char* insets;  // "" for none
};

const Shape kShapes[] = {{"768x1024", ""},   {"1536x2048", ""}, {"1440x1800", ""},
                         {"1080x1920", ""},  {"1080x2400", ""}, {"1080x2520", ""},
                         {"1200x1200", ""},  {"1920x1080", ""}, {"1080x2400", "120,0,0,0"}};

const char* const kScenes[] = {"MainMenu",           "FruitsSelectionScene", "AppleMiniGame",
                               "FruitMiniGame",      "PineAppleMiniGame",    "GrapesMiniGame",
                               "StrawbarryMiniGame", "MixingScene",          "RollMakingScene",
                               "CardsMatchMiniGame", "CupDecorationScene",   "FinalDecorationScene"};

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

// Reads what the player can reach in the scene as it stands: every active, interactable button
// and world collider, each with its box, and the bars; then checks them against the safe area.
void checkScene(LiveGame& game, const std::string& where, const json& frame, const json& safe) {
  Script find = game.next();
  const int buttons = find.add(R"({"cmd":"find","component":"Button"})");
  const int boxes = find.add(R"({"cmd":"find","component":"BoxCollider2D"})");
  const int circles = find.add(R"({"cmd":"find","component":"CircleCollider2D"})");
  const int images = find.add(R"({"cmd":"find","component":"UIImage"})");
  ASSERT_TRUE(game.play(find));
  std::vector<std::string> paths;
  for (int line : {buttons, boxes, circles, images})
    for (const auto& p : game.out().reply(line)) paths.push_back(p);
  for (const char* bar : kBars) paths.push_back(bar);
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  Script ask = game.next();
  std::map<int, std::string> queries;
  for (const auto& p : paths) queries[ask.add(json{{"cmd", "query"}, {"object", p}}.dump())] = p;
  ASSERT_TRUE(game.play(ask));

  const float sx0 = safe[0], sy0 = safe[1], sx1 = sx0 + safe[2].get<float>(), sy1 = sy0 + safe[3].get<float>();
  std::vector<Box> targets, bars;
  int dim = -1;  // the sorting order of the highest dark layer over the whole screen; nothing under it is reached
  for (const auto& [line, path] : queries) {
    const json q = game.out().reply(line);
    if (!q.is_object() || !q["activeInHierarchy"].get<bool>() || q["screenBox"].is_null()) continue;
    const json& r = q["screenBox"];
    Box b{q["path"], r[0], r[1], r[0].get<float>() + r[2].get<float>(), r[1].get<float>() + r[3].get<float>(),
          q.value("sortingOrder", 0), q["ui"]};
    const auto& comps = q["components"];
    auto has = [&](const char* c) { return std::find(comps.begin(), comps.end(), c) != comps.end(); };
    if (has("UIImage") && q["sprite"].is_null() && q["color"][3].get<float>() > 0.3f && b.x0 <= sx0 && b.y0 <= sy0 &&
        b.x1 >= sx1 && b.y1 >= sy1)
      dim = std::max(dim, b.order);
    // Off the screen altogether (the cups waiting beside the shown one): not on screen to be reached.
    if (b.x1 <= frame[0].get<float>() || b.x0 >= frame[0].get<float>() + frame[2].get<float>() || b.y1 <= 0 ||
        b.y0 >= frame[3].get<float>())
      continue;
    if (std::find(std::begin(kBars), std::end(kBars), q["name"].get<std::string>()) != std::end(kBars)) {
      bars.push_back(b);
    } else if (has("Button")) {
      if (q["interactable"].get<bool>() && q["buttonEnabled"].get<bool>()) targets.push_back(b);
    } else if ((has("BoxCollider2D") || has("CircleCollider2D")) && worldTarget(q["name"])) {
      targets.push_back(b);
    }
  }
  // Under a dark layer only what is drawn over it is reached.
  if (dim >= 0) {
    std::erase_if(targets, [&](const Box& b) { return !b.ui || b.order <= dim; });
    bars.clear();
  }
  for (const Box& b : targets)
    EXPECT_TRUE(b.x0 >= sx0 - 1 && b.y0 >= sy0 - 1 && b.x1 <= sx1 + 1 && b.y1 <= sy1 + 1)
        << where << ": " << text(b) << " is not inside the safe area " << safe;
  for (const Box& b : bars)
    EXPECT_TRUE(b.x0 >= sx0 - 1 && b.y0 >= sy0 - 1 && b.x1 <= sx1 + 1 && b.y1 <= sy1 + 1)
        << where << ": the bar " << text(b) << " is not inside the safe area " << safe;
  for (size_t i = 0; i < targets.size(); ++i) {
    for (size_t j = i + 1; j < targets.size(); ++j) {
      const Box &a = targets[i], &b = targets[j];
      // Fruit hangs over fruit and tools stand on their shelf, each tapped by its own collider;
      // only the cards lie side by side. An object's own parts are one target.
      if (!a.ui && !b.ui && (a.path.rfind("Cards/", 0) != 0 || b.path.rfind("Cards/", 0) != 0)) continue;
      if (inside(b, a) || inside(a, b)) continue;
      EXPECT_FALSE(overlap(a, b)) << where << ": " << text(a) << " overlaps " << text(b);
    }
    for (const Box& bar : bars)
      EXPECT_TRUE(!targets[i].ui || inside(targets[i], bar) || !overlap(targets[i], bar)) << where << ": " << text(targets[i]) << " covers the bar " << text(bar);
  }
}

TEST_P(ScreenShapes, WhatThePlayerTapsLiesInsideTheSafeAreaAndNothingOverlaps) {
  const Shape shape = GetParam();
  test::TempDir dir;
  std::vector<std::string> args = {"--size", shape.size};
  if (*shape.insets) args.insert(args.end(), {"--safe-area", shape.insets});
  LiveGame game(dir.path(), args);
  Script start = game.next();
  start.add(test::setPref("Privacy", 1));
  const int safeLine = start.add(R"({"cmd":"safeArea"})");
  ASSERT_TRUE(game.play(start));
  const json safe = game.out().reply(safeLine)["safe"], frame = game.out().reply(safeLine)["frame"];
  for (const char* scene : kScenes) {
    Script load = game.next();
    load.add(json{{"cmd", "load"}, {"scene", scene}}.dump());
    load.add(test::wait(2.5f));
    ASSERT_TRUE(game.play(load));
    checkScene(game, std::string(shape.size) + " " + scene, frame, safe);
    // The mini-games at play, past their hint.
    Script ok = game.next();
    const int okLine = ok.add(test::click("OkBtn"));
    ok.add(test::wait(1.5f));
    ASSERT_TRUE(game.play(ok));
    if (game.out().error(okLine).empty()) checkScene(game, std::string(shape.size) + " " + scene + " at play", frame, safe);
    // The settings popup over the scene.
    Script gear = game.next();
    const int gearLine = gear.add(test::click("settingPanelOpen"));
    gear.add(test::wait(1.0f));
    ASSERT_TRUE(game.play(gear));
    if (game.out().error(gearLine).empty()) {
      checkScene(game, std::string(shape.size) + " " + scene + " settings", frame, safe);
      Script close = game.next();
      close.add(test::click("settingPanelClose"));
      ASSERT_TRUE(game.play(close));
    }
  }
  EXPECT_EQ(game.finish(), 0);
  for (const auto& j : game.out().out())
    if (j.contains("log") && j["log"]["level"] == "error") ADD_FAILURE() << j["log"]["text"];
}

std::string shapeName(const ::testing::TestParamInfo<Shape>& shape) {
  std::string name = std::string(shape.param.size) + (*shape.param.insets ? "_notch" : "");
  std::replace(name.begin(), name.end(), 'x', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes), shapeName);

TEST(ScreenLayoutE2E, TheDriverReadsTheInsetsTheFrameAndWhereThingsAreDrawn) {
  struct Case {
    std::vector<std::string> args;
    json insets, frame, safe;
  };
  const Case cases[] = {
      {{}, {0, 0, 0, 0}, {0, 0, 540, 960}, {0, 0, 540, 960}},
      {{"--size", "1080x2400", "--safe-area", "120,0,30,0"}, {120, 0, 30, 0}, {0, 0, 1080, 2400}, {0, 120, 1080, 2250}},
      {{"--size", "1920x1080"}, {0, 0, 0, 0}, {555, 0, 810, 1080}, {555, 0, 810, 1080}},
      // A margin already keeps the frame clear of a side inset.
      {{"--size", "1920x1080", "--safe-area", "0,100,0,600"}, {0, 100, 0, 600}, {555, 0, 810, 1080}, {600, 0, 765, 1080}},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    Script s;
    s.add(test::load("FruitsSelectionScene"));
    s.add(test::wait(1.0f));
    const int area = s.add(R"({"cmd":"safeArea"})");
    const int gear = s.add(test::query("SettingOpenButton"));
    const int hidden = s.add(test::query("SettingPanelPopup"));
    GameRun run(s.text(), dir.path(), c.args);
    ASSERT_EQ(run.status(), 0) << run.dump();
    const json a = run.reply(area);
    EXPECT_EQ(json::array({a["top"], a["right"], a["bottom"], a["left"]}), c.insets);
    EXPECT_EQ(a["frame"], c.frame);
    EXPECT_EQ(a["safe"], c.safe);
    // The gear sits in the safe area's top right corner.
    const json g = run.reply(gear)["screenBox"];
    ASSERT_TRUE(g.is_array()) << run.reply(gear);
    const float right = c.safe[0].get<float>() + c.safe[2].get<float>();
    EXPECT_LE(g[0].get<float>() + g[2].get<float>(), right);
    EXPECT_GT(g[0].get<float>() + g[2].get<float>(), right - 0.2f * c.safe[2].get<float>());
    EXPECT_GE(g[1].get<float>(), c.safe[1].get<float>());
    EXPECT_LT(g[1].get<float>(), c.safe[1].get<float>() + 0.1f * c.safe[3].get<float>());
    EXPECT_TRUE(run.reply(hidden)["screenBox"].is_null()) << "nothing drawn, no box";
  }
}

TEST(ScreenLayoutE2E, ATapOnAStrawberryLandsOnItsBerryNotItsStalk) {
  test::TempDir dir;
  Script s;
  s.add(test::load("StrawbarryMiniGame"));
  s.add(test::wait(2.5f));
  s.add(test::click("OkBtn"));
  s.add(test::wait(1.0f));
  const int before = s.add(test::query("Strawberry03"));
  s.add(test::tap("Strawberry03"));
  s.add(test::wait(0.5f));
  const int after = s.add(test::query("Strawberry03"));
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  // Its collider is the berry, below the stalk at its origin: the tap there lets it drop.
  EXPECT_LT(run.reply(after)["position"][1].get<float>(), run.reply(before)["position"][1].get<float>() - 0.5f)
      << run.reply(after);
  const json box = run.reply(before)["screenBox"];
  ASSERT_TRUE(box.is_array());
  EXPECT_GT(box[3].get<float>(), 20.0f);
}

TEST(ScreenLayoutE2E, AWindowResizedWhileASceneRunsIsFittedAgainAtOnce) {
  test::TempDir dir;
  Script s;
  s.add(test::load("CardsMatchMiniGame"));
  s.add(test::wait(1.0f));
  const int tall = s.add(test::query("mainCam"));
  const int resized = s.add(R"({"cmd":"resize","size":[1080,1440]})");
  const int wide = s.add(test::query("mainCam"));
  const int shape = s.add(R"({"cmd":"pref","get":"CameraShape"})");
  const int gear = s.add(test::query("SettingOpenButton"));
  const int tooBig = s.add(R"({"cmd":"resize","size":[1081,1440]})");
  const int scene = s.add(test::scene());
  GameRun run(s.text(), dir.path(), {"--size", "1080x2520"});
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_NEAR(run.reply(tall)["orthographicSize"].get<float>(), 11.95f, 0.011f);
  EXPECT_EQ(run.reply(resized), json::array({1080, 1440}));
  EXPECT_NEAR(run.reply(wide)["orthographicSize"].get<float>(), 9.1f, 0.011f) << "the whole design height on 3:4";
  EXPECT_NEAR(run.reply(shape)["float"].get<float>(), 0.75f, 1e-4f);
  EXPECT_EQ(run.logged("Setting Player Pref"), 2);
  EXPECT_EQ(run.reply(scene), "CardsMatchMiniGame") << "no reload";
  const json g = run.reply(gear)["screenBox"];
  EXPECT_LT(g[1].get<float>() + g[3].get<float>(), 1440.0f * 0.15f) << "the gear followed the top edge";
  EXPECT_NE(run.error(tooBig).find("1080x2520"), std::string::npos) << run.error(tooBig);
}

}  // namespace
