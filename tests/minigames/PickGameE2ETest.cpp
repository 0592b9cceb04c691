// The picking games played through the real game: the hint holds everything,
// an aimed program wins, tapping everything at once loses, a fruit still
// falling at the outcome does not change it, Next and Replay, and the
// settings popup freezing play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/DessertSteps.h"
#include "support/GameRun.h"

namespace {

using nlohmann::json;
using test::GameRun;
using test::query;
using test::Script;

bool shown(const json& q) { return q.is_object() && q["activeInHierarchy"].get<bool>(); }

struct Member {
  const char* scene;
  const char* tag;       // a tag every fruit of the scene carries ("" : two tags, find by the second)
  const char* tag2;
  int fruits;            // in the scene
  int toWin;             // catches that win
  float bound;           // the basket turns beyond +-bound
  float colliderCentre;  // from the fruit's origin down to the centre of its collider, where a finger taps it
  float colliderBottom;  // ... and to its bottom
  const char* first;     // a fruit on the lowest row
  const char* other;     // one on the top row
  const char* banner;    // the advert call at the start
  float clearOf;         // how far from the basket a fruit lands without touching its zone
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.scene; }

const Member kMembers[] = {
    {"GrapesMiniGame", "RedGraphes", "BlueGraphes", 96, 50, 3.0f, 0.112f, 0.616f, "Bunch64", "Bunch50", "hideBanner", 2.8f},
    {"StrawbarryMiniGame", "Strawberry", "", 19, 10, 3.59f, 0.805f, 1.449f, "Strawberry12", "Strawberry03", "showBanner", 2.4f},
};

constexpr float kBasketY = -4.4f;
constexpr float kZoneTop = kBasketY + 0.62f + 0.15f;
constexpr float kStep = 0.02f;

std::string findTag(const char* tag) { return std::string(R"({"cmd":"find","tag":")") + tag + R"("})"; }

size_t hanging(const GameRun& run, int lineA, int lineB) {
  size_t n = run.reply(lineA).size();
  if (lineB) n += run.reply(lineB).size();
  return n;
}

/// Where the hanging fruit are: one run that only looks.
struct Fruit {
  std::string path;
  float x, y;
};

class Orchard {
 public:
  explicit Orchard(const Member& m) : m_(m) {
    test::TempDir dir;
    Script s;
    s.add(test::wait(0.7f));
    okLine_ = s.add(test::click("OkBtn"));
    const int a = s.add(findTag(m.tag));
    const int b = *m.tag2 ? s.add(findTag(m.tag2)) : 0;
    GameRun paths(s.text(), dir.path(), {"--scene", m.scene});
    okFrame_ = paths.frameOfReply(okLine_);
    std::vector<std::string> all;
    for (const auto& p : paths.reply(a)) all.push_back(p);
    if (b)
      for (const auto& p : paths.reply(b)) all.push_back(p);
    Script q;
    std::vector<int> lines;
    for (const auto& p : all) lines.push_back(q.add(query(p)));
    GameRun where(q.text(), dir.path(), {"--scene", m.scene});
    for (size_t i = 0; i < all.size(); ++i) {
      const json pos = where.reply(lines[i])["position"];
      fruits_.push_back({all[i], pos[0].get<float>(), pos[1].get<float>()});
    }
    // The basket's x after each physics step from OK on, as it sweeps.
    float x = 0.0f;
    bool right = true;
    basket_.push_back(x);
    for (int i = 0; i < 6000; ++i) {
      if (x > m.bound) right = false;
      if (x < -m.bound) right = true;
      x = right ? x + 2.0f * kStep : x - 2.0f * kStep;
      basket_.push_back(x);
    }
  }

  const std::vector<Fruit>& fruits() const { return fruits_; }
  /// The hanging fruit of that name.
  const Fruit& fruit(const std::string& name) const {
    for (const Fruit& f : fruits_)
      if (f.path.substr(f.path.rfind('/') + 1) == name) return f;
    ADD_FAILURE() << "no fruit " << name;
    return fruits_.front();
  }
  /// A finger on the fruit.
  std::string tap(const Fruit& f) const {
    return R"({"cmd":"tap","world":[)" + std::to_string(f.x) + "," + std::to_string(f.y - m_.colliderCentre) + "]}";
  }
  long okFrame() const { return okFrame_; }
  /// The script lines up to and including OK, the same as the looking run's.
  static void prefix(Script& s) {
    s.add(test::wait(0.7f));
    s.add(test::click("OkBtn"));
  }

  /// Physics steps run by the end of frame `f` (fifty a second, sixty frames).
  static long steps(long f) { return static_cast<long>(std::floor(f * 50.0 / 60.0 + 1e-3)); }
  /// The steps from the drop until the collider's bottom reaches the basket's mouth, and the height then.
  int fallSteps(const Fruit& f) const {
    float v = -5.0f, y = f.y - m_.colliderBottom;
    int k = 0;
    while (y > kZoneTop) {
      v -= 9.81f * kStep;
      y += v * kStep;
      ++k;
    }
    return k;
  }
  /// The fruit's height `frames` frames after the frame of its drop.
  float heightAfter(const Fruit& f, long dropFrame, long frame) const {
    float v = -5.0f, y = f.y;
    for (long k = steps(dropFrame); k < steps(frame); ++k) {
      v -= 9.81f * kStep;
      y += v * kStep;
    }
    return y;
  }
  /// The basket's x at the step a fruit tapped in frame `tap` reaches its mouth.
  float basketAtLanding(const Fruit& f, long tap) const {
    const long step = steps(tap + 1) + fallSteps(f) - steps(okFrame_);
    return basket_[std::clamp<long>(step, 0, static_cast<long>(basket_.size()) - 1)];
  }
  /// Whether the basket will be under a fruit tapped in frame `tap`.
  bool caught(const Fruit& f, long tap) const {
    const float at = basketAtLanding(f, tap);
    return std::fabs(at - std::clamp(f.x, -m_.bound, m_.bound)) < 0.3f && std::fabs(at - f.x) < 1.3f;
  }
  /// Whether the basket will be well clear of a fruit tapped in frame `tap` (its zone, half a
  /// fruit and a margin away).
  bool missed(const Fruit& f, long tap) const { return std::fabs(basketAtLanding(f, tap) - f.x) > m_.clearOf; }
  long landingFrame(const Fruit& f, long tap) const {
    long frame = tap + 1;
    while (steps(frame) < steps(tap + 1) + fallSteps(f)) ++frame;
    return frame;
  }

 private:
  const Member& m_;
  std::vector<Fruit> fruits_;
  std::vector<float> basket_;
  int okLine_ = 0;
  long okFrame_ = 0;
};

/// What the script asks once the outcome is in: the bar, the popup and its picture, and a screenshot.
struct End {
  int fill, bar, popup, picture;
};
End askAtTheEnd(Script& s, const std::string& screenshot) {
  End e{};
  e.fill = s.add(query("fillingBar"));
  e.bar = s.add(query("bar"));
  e.popup = s.add(query("FinalPopup"));
  s.add(test::wait(0.1f));  // the picture is drawn once it is rasterised
  e.picture = s.add(query("popupImage"));
  s.add(test::screenshot(screenshot));
  return e;
}

/// Taps at chosen frames, and what each tap is expected to do.
struct Tap {
  long frame;  // the frame counter when the tap command starts (its press lands in the next frame)
  const Fruit* fruit;
  long lands;
};

/// Adds the taps to the script after OK; returns the frame counter at the end.
long addTaps(Script& s, const Orchard& o, long frame, const std::vector<Tap>& taps) {
  for (const Tap& t : taps) {
    if (t.frame > frame) s.add(R"({"cmd":"wait","frames":)" + std::to_string(t.frame - frame) + "}");
    s.add(o.tap(*t.fruit));
    frame = std::max(frame, t.frame) + 2;
  }
  return frame;
}

/// Taps each fruit when the basket will be under it on landing (or, not `toCatch`, well clear of
/// it), without a tap landing on another fruit falling past, until `count` are on their way.
std::vector<Tap> aim(const Orchard& o, int count, bool toCatch = true) {
  std::vector<Tap> taps;
  std::vector<bool> used(o.fruits().size(), false);
  for (long frame = o.okFrame(); static_cast<int>(taps.size()) < count && frame < o.okFrame() + 60 * 120; ++frame) {
    if (!taps.empty() && frame < taps.back().frame + 2) continue;
    for (size_t i = 0; i < o.fruits().size(); ++i) {
      const Fruit& f = o.fruits()[i];
      if (used[i] || !(toCatch ? o.caught(f, frame) : o.missed(f, frame))) continue;
      bool clear = true;  // nothing falling passes over this fruit right now
      // A fruit reaching the zone is seated a step or two later: until then it still covers the
      // lowest row, which hangs just above the basket's mouth.
      for (const Tap& t : taps)
        if (t.lands + 3 > frame && std::fabs(t.fruit->x - f.x) < 1.2f &&
            std::fabs(o.heightAfter(*t.fruit, t.frame + 1, frame + 1) - f.y) < 1.6f)
          clear = false;
      if (!clear) continue;
      used[i] = true;
      taps.push_back({frame, &f, o.landingFrame(f, frame)});
      break;
    }
  }
  return taps;
}

class PickGameE2E : public ::testing::TestWithParam<Member> {};

TEST_P(PickGameE2E, DuringTheHintTapsDoNothingAndTheBasketStandsStill) {
  const Member& m = GetParam();
  const Orchard orchard(m);
  test::TempDir dir;
  Script s;
  s.add(test::setPref("Privacy", 1));  // adverts allowed, and the scene afresh
  s.add(std::string(R"({"cmd":"load","scene":")") + m.scene + R"("})");
  s.add(test::waitFrames(3));
  s.add(orchard.tap(orchard.fruit(m.first)));  // before the hint shows
  const int pending = s.add(query("HintBox"));
  const int barPending = s.add(query("bar"));
  s.add(test::wait(0.6f));
  const int hint = s.add(query("HintBox"));
  s.add(orchard.tap(orchard.fruit(m.first)));  // with the hint shown
  s.add(test::tapAt(0.0f, 3.0f));
  s.add(test::wait(1.5f));
  const int fruit = s.add(query(m.first));
  const int basket = s.add(query("Basket"));
  s.add(test::click("OkBtn"));
  const int hintGone = s.add(query("HintBox"));
  const int bar = s.add(query("bar"));
  s.add(test::wait(0.5f));
  const int moved = s.add(query("Basket"));
  GameRun run(s.text(), dir.path(), {"--scene", m.scene});
  ASSERT_EQ(run.status(), 0) << run.dump();

  EXPECT_EQ(run.services("ads"), 1);
  EXPECT_EQ(run.services("ads", m.banner), 1);
  EXPECT_FALSE(shown(run.reply(pending)));
  EXPECT_FALSE(shown(run.reply(barPending)));
  EXPECT_TRUE(shown(run.reply(hint)));
  EXPECT_EQ(run.loggedExactly(m.first), 0) << "no tap was taken";
  const json comps = run.reply(fruit)["components"];
  EXPECT_EQ(std::count(comps.begin(), comps.end(), "Rigidbody2D"), 0) << comps;
  EXPECT_EQ(run.reply(basket)["position"], json::array({0.0, kBasketY}));
  EXPECT_FALSE(shown(run.reply(hintGone)));
  EXPECT_TRUE(shown(run.reply(bar)));
  // Half a second of sweeping rightwards at 2 units a second.
  EXPECT_NEAR(run.reply(moved)["position"][0].get<float>(), 1.0f, 0.1f);
  EXPECT_NEAR(run.reply(moved)["position"][1].get<float>(), kBasketY, 1e-4);
  EXPECT_EQ(run.logged("error"), 0) << run.dump();
  EXPECT_EQ(run.logged("warning"), 0) << run.dump();
}

TEST_P(PickGameE2E, AnAimedProgramWinsAFruitStillFallingChangesNothingAndNextLeadsToMixing) {
  const Member& m = GetParam();
  const Orchard orchard(m);
  ASSERT_EQ(static_cast<int>(orchard.fruits().size()), m.fruits);
  std::vector<Tap> taps = aim(orchard, m.toWin);
  ASSERT_EQ(static_cast<int>(taps.size()), m.toWin) << "the orchard leaves enough within reach";
  // One more fruit, tapped before the winning catch and landing after it.
  long lastLanding = 0;
  for (const Tap& t : taps) lastLanding = std::max(lastLanding, t.lands);
  const Fruit* late = nullptr;
  long lateTap = 0;
  for (long f = taps.back().frame + 2; f + 2 < lastLanding && !late; ++f)
    for (const Fruit& fruit : orchard.fruits())
      if (std::none_of(taps.begin(), taps.end(), [&fruit](const Tap& t) { return t.fruit == &fruit; }) &&
          orchard.landingFrame(fruit, f) > lastLanding + 2 && (!late || fruit.y > late->y)) {
        late = &fruit;
        lateTap = f;
      }
  ASSERT_NE(late, nullptr);
  const Fruit* idle = nullptr;  // never tapped before the outcome
  for (const Fruit& f : orchard.fruits())
    if (!idle && &f != late && std::none_of(taps.begin(), taps.end(), [&f](const Tap& t) { return t.fruit == &f; }))
      idle = &f;
  ASSERT_NE(idle, nullptr);
  const std::string idleName = idle->path.substr(idle->path.rfind('/') + 1);

  test::TempDir dir;
  Script s;
  Orchard::prefix(s);
  long frame = addTaps(s, orchard, orchard.okFrame(), taps);
  frame = addTaps(s, orchard, frame, {{lateTap, late, 0}});
  s.add(R"({"cmd":"wait_until","log":"Next Scene","timeout":5})");
  const End end = askAtTheEnd(s, (dir.path() / "won.png").string());
  const int basket = s.add(query("Basket"));
  s.add(orchard.tap(*idle));  // ignored now
  const int idleFruit = s.add(query(idle->path));
  s.add(test::wait(2.5f));
  const int basketLater = s.add(query("Basket"));
  const int lateFruit = s.add(R"({"cmd":"find","name":")" + late->path.substr(late->path.rfind('/') + 1) + R"("})");
  const int pictureLater = s.add(query("popupImage"));
  const int inBasket = s.add(query("Basket/FruitsCollect"));
  s.add(test::click("NextBtnPress"));
  const int locked = s.add(query("AllButons2"));
  const int target = s.add(test::global("SceneName"));
  const int loading = s.add(test::waitForScene("LoadingScene", 1.0f));
  GameRun run(s.text(), dir.path(), {"--scene", m.scene});
  ASSERT_EQ(run.status(), 0) << run.dump();

  for (const Tap& t : taps) EXPECT_EQ(run.loggedExactly(t.fruit->path.substr(t.fruit->path.rfind('/') + 1)), 1) << t.fruit->path;
  EXPECT_EQ(run.loggedExactly("Next Scene"), 1);
  EXPECT_EQ(run.loggedExactly("Game Replay"), 0);
  EXPECT_GE(run.reply(end.fill)["fillAmount"].get<float>(), m.toWin == 50 ? 0.997f : 1.0f);
  EXPECT_FALSE(shown(run.reply(end.bar)));
  EXPECT_TRUE(shown(run.reply(end.popup)));
  EXPECT_EQ(run.reply(end.picture)["sprite"], "MainMenu/Ui/PopUps/Level Complete");
  // The basket stops, the late fruit lands (caught, squashed or missed) and the outcome stands.
  EXPECT_EQ(run.reply(basketLater)["position"], run.reply(basket)["position"]);
  const json lateNow = run.reply(lateFruit);
  EXPECT_TRUE(lateNow.empty() || lateNow[0].get<std::string>().rfind("Basket/FruitsCollect/", 0) == 0) << lateNow;
  EXPECT_EQ(run.reply(pictureLater)["sprite"], "MainMenu/Ui/PopUps/Level Complete");
  EXPECT_GE(run.reply(inBasket)["children"].size(), static_cast<size_t>(m.toWin));
  EXPECT_EQ(run.loggedExactly(idleName), 0) << "taps after the outcome are ignored";
  const json idleComps = run.reply(idleFruit)["components"];
  EXPECT_EQ(std::count(idleComps.begin(), idleComps.end(), "Rigidbody2D"), 0) << idleComps;
  EXPECT_EQ(run.services("device", "vibrate"), 1);
  EXPECT_EQ(run.services("rating", "logEvent"), 1);
  EXPECT_EQ(run.services("rating", "showIfConditionsMet"), 1);
  EXPECT_FALSE(run.reply(locked)["interactable"].get<bool>());
  EXPECT_EQ(run.reply(target), "MixingScene");
  EXPECT_EQ(run.reply(loading), true) << run.dump();
  EXPECT_EQ(run.logged("error"), 0) << run.dump();
}

TEST_P(PickGameE2E, DroppingEverythingBesideTheBasketLosesAndReplayStartsOver) {
  const Member& m = GetParam();
  const Orchard orchard(m);
  ASSERT_EQ(static_cast<int>(orchard.fruits().size()), m.fruits);
  test::TempDir dir;
  Script s;
  s.add(test::wait(0.7f));
  s.add(test::click("OkBtn"));
  // Every fruit dropped where the basket will not be: the basket is generous, but not that generous.
  const std::vector<Tap> taps = aim(orchard, m.fruits, false);
  ASSERT_EQ(static_cast<int>(taps.size()), m.fruits);
  addTaps(s, orchard, orchard.okFrame(), taps);
  s.add(R"({"cmd":"wait_until","log":"Game Replay","timeout":6})");
  const End end = askAtTheEnd(s, (dir.path() / "lost.png").string());
  s.add(test::wait(2.0f));  // squashed grapes fade out in 1.5 s
  const int leftA = s.add(findTag(m.tag));
  s.add(test::click("ReplayBtnPress"));
  const int locked = s.add(query("AllButons1"));
  s.add(test::wait(0.7f));
  const int scene = s.add(test::scene());
  const int replayFill = s.add(query("fillingBar"));
  const int replayPopup = s.add(query("FinalPopup"));
  const int replayA = s.add(findTag(m.tag));
  const int replayB = *m.tag2 ? s.add(findTag(m.tag2)) : 0;
  s.add(test::wait(0.55f));
  const int replayHint = s.add(query("HintBox"));
  GameRun run(s.text(), dir.path(), {"--scene", m.scene});
  ASSERT_EQ(run.status(), 0) << run.dump();

  EXPECT_EQ(run.loggedExactly("Game Replay"), 1) << run.dump();
  EXPECT_EQ(run.loggedExactly("Next Scene"), 0);
  EXPECT_LT(run.reply(end.fill)["fillAmount"].get<float>(), m.toWin == 50 ? 0.997f : 1.0f);
  EXPECT_TRUE(shown(run.reply(end.bar))) << "the bar stays on a loss";
  EXPECT_TRUE(shown(run.reply(end.popup)));
  EXPECT_EQ(run.reply(end.picture)["sprite"], "MainMenu/Ui/PopUps/Level Failed");
  // What is left of the tag rides in the basket; the rest was squashed or missed.
  for (const auto& p : run.reply(leftA)) EXPECT_EQ(p.get<std::string>().rfind("Basket/FruitsCollect/", 0), 0u) << p;
  EXPECT_EQ(run.services("device", "vibrate"), 1);
  EXPECT_EQ(run.services("rating", "logEvent"), 0);
  EXPECT_FALSE(run.reply(locked)["interactable"].get<bool>());
  EXPECT_EQ(run.reply(scene), m.scene);
  EXPECT_EQ(run.reply(replayFill)["fillAmount"], 0.0);
  EXPECT_FALSE(shown(run.reply(replayPopup)));
  EXPECT_EQ(static_cast<int>(hanging(run, replayA, replayB)), m.fruits);
  EXPECT_TRUE(shown(run.reply(replayHint)));
  EXPECT_EQ(run.services("ads", "showInterstitial"), 0);
  EXPECT_EQ(run.logged("error"), 0) << run.dump();
}

TEST_P(PickGameE2E, WithTheSettingsPopupOpenNothingFallsSweepsOrReacts) {
  const Member& m = GetParam();
  const Orchard orchard(m);
  test::TempDir dir;
  Script s;
  s.add(test::wait(0.7f));
  s.add(test::click("OkBtn"));
  const int hangingAt = s.add(query(m.first));
  s.add(orchard.tap(orchard.fruit(m.first)));
  s.add(test::waitFrames(4));
  s.add(test::click("settingPanelOpen"));
  const int fruit = s.add(query(m.first));
  const int basket = s.add(query("Basket"));
  const int other = s.add(query(m.other));
  s.add(orchard.tap(orchard.fruit(m.other)));
  s.add(test::wait(1.5f));
  const int fruitLater = s.add(query(m.first));
  const int basketLater = s.add(query("Basket"));
  const int otherLater = s.add(query(m.other));
  s.add(test::click("settingPanelClose"));
  s.add(test::waitFrames(6));
  const int resumed = s.add(query(m.first));
  const int basketResumed = s.add(query("Basket"));
  GameRun run(s.text(), dir.path(), {"--scene", m.scene});
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(fruitLater)["position"], run.reply(fruit)["position"]) << "the fruit hangs in mid-air";
  EXPECT_LT(run.reply(fruit)["position"][1].get<float>(), run.reply(hangingAt)["position"][1].get<float>() - 0.1f)
      << "it was falling when the popup opened";
  EXPECT_EQ(run.reply(basketLater)["position"], run.reply(basket)["position"]);
  EXPECT_EQ(run.reply(otherLater)["position"], run.reply(other)["position"]);
  EXPECT_EQ(run.reply(otherLater)["components"], run.reply(other)["components"]) << "the tap reached nothing";
  EXPECT_LT(run.reply(resumed)["position"][1].get<float>(), run.reply(fruitLater)["position"][1].get<float>());
  EXPECT_GT(run.reply(basketResumed)["position"][0].get<float>(), run.reply(basketLater)["position"][0].get<float>());
}

INSTANTIATE_TEST_SUITE_P(Picking, PickGameE2E, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& p) { return std::string(p.param.scene); });

}  // namespace
