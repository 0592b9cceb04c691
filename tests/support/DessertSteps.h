#pragma once
// The commands the scene tests build their scripts from, and the steps that play
// each scene of a dessert, shared by the scenes' own tests and the whole-dessert run.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Random.h"
#include "support/Script.h"

namespace test {

// ---- Commands ---------------------------------------------------------------

inline std::string query(const std::string& path) { return R"({"cmd":"query","object":")" + path + R"("})"; }
inline std::string click(const std::string& handler, int arg = 0) {
  return R"({"cmd":"click","handler":")" + handler + R"(","arg":)" + std::to_string(arg) + "}";
}
inline std::string wait(float seconds) { return R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}"; }
inline std::string point(float x, float y) { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; }
inline std::string waitForScene(const std::string& scene, float timeout) {
  return R"({"cmd":"wait_until","scene":")" + scene + R"(","timeout":)" + std::to_string(timeout) + "}";
}
inline std::string waitFrames(int frames) { return R"({"cmd":"wait","frames":)" + std::to_string(frames) + "}"; }
inline std::string load(const std::string& scene) { return R"({"cmd":"load","scene":")" + scene + R"("})"; }
inline std::string tap(const std::string& path) { return R"({"cmd":"tap","object":")" + path + R"("})"; }
/// Sets a settings store key.
inline std::string setPref(const std::string& key, int value) {
  return R"({"cmd":"pref","set":")" + key + R"(","int":)" + std::to_string(value) + "}";
}
/// Sets a named global (the fruit number, the cream) as the scenes before would have.
inline std::string setGlobal(const std::string& name, int value) {
  return R"({"cmd":"global","name":")" + name + R"(","int":)" + std::to_string(value) + "}";
}
inline std::string setGlobal(const std::string& name, double value) {
  return R"({"cmd":"global","name":")" + name + R"(","float":)" + std::to_string(value) + "}";
}
/// Reads a named global.
inline std::string global(const std::string& name) { return R"({"cmd":"global","name":")" + name + R"("})"; }
/// Drags an object to a world point over `seconds`.
inline std::string drag(const std::string& object, float x, float y, float seconds) {
  return R"({"cmd":"drag","object":")" + object + R"(","to":)" + point(x, y) + R"(,"seconds":)" + std::to_string(seconds) + "}";
}
/// One finger's touch in a phase ("began", "moved", "ended") at a world point.
inline std::string touch(int finger, const std::string& phase, float x, float y) {
  return R"({"cmd":"touch","finger":)" + std::to_string(finger) + R"(,"phase":")" + phase + R"(","world":)" + point(x, y) + "}";
}
/// The finger (the mouse) down at a world point, moved there, lifted.
inline std::string press(float x, float y) { return R"({"cmd":"press","world":)" + point(x, y) + "}"; }
inline std::string move(float x, float y) { return R"({"cmd":"move","world":)" + point(x, y) + "}"; }
inline std::string release() { return R"({"cmd":"release"})"; }
/// A tap at a world point.
inline std::string tapAt(float x, float y) { return R"({"cmd":"tap","world":)" + point(x, y) + "}"; }
/// The device's back key.
inline std::string backKey() { return R"({"cmd":"key","key":"back"})"; }
inline std::string screenshot(const std::string& path) { return R"({"cmd":"screenshot","path":")" + path + R"("})"; }
/// The active scene's name.
inline std::string scene() { return R"({"cmd":"scene"})"; }
/// The timing figures since the start or the last reset; `reset` starts them over.
inline std::string stats(bool reset = false) { return reset ? R"({"cmd":"stats","reset":true})" : R"({"cmd":"stats"})"; }

/// A fruit number's name, for the names of tests run once for each fruit.
inline const char* const kFruitName[6] = {"Strawberry", "Mango", "Pineapple", "MixedFruit", "Grapes", "Apple"};
/// Names a test parameterised by fruit number after its fruit (INSTANTIATE_TEST_SUITE_P's name generator).
struct FruitParamName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return kFruitName[info.param];
  }
};

// ---- Mixing -----------------------------------------------------------------

/// The flavour bottle of each fruit number.
inline const char* const kFlavourBottle[6] = {"StrawbaryFlavorBottle", "MangoFlavorBottle", "PineappleFlavorBottle",
                                               "MixFruitFlavorBottle",  "GrapesFlavorBottle", "AppleFlavorBottle"};

/// The notice accepted, then `scene` loaded straight: where most scene tests start.
inline void openAccepted(Script& s, const std::string& scene) {
  s.add(setPref("Privacy", 1));
  s.add(load(scene));
}

/// Drags a mixing tool onto the plate, at the point where that tool is dropped.
inline void dropOnPlate(Script& s, const std::string& tool, float x, float y) {
  s.add(drag(tool, x, y, 1.0f));
}
inline void pourMilk(Script& s) { dropOnPlate(s, "MilkBottle", -1.0f, -1.4f); }
inline void pourSugar(Script& s) { dropOnPlate(s, "SugarBowl", -0.4f, -1.4f); }
inline void pourFruits(Script& s, int fruit) { dropOnPlate(s, "Fruits" + std::to_string(fruit), 0.4f, -1.4f); }
inline void pourFlavour(Script& s, int fruit) { dropOnPlate(s, kFlavourBottle[fruit], -0.5f, -1.3f); }
/// Takes the scraper where it waits.
inline void holdScraper(Script& s) { s.add(press(4.19f, -1.13f)); }
/// Moves the held scraper back and forth over the plate, one move a frame.
inline void stir(Script& s, int frames) {
  for (int i = 0; i < frames; ++i) s.add(i % 2 ? move(0.8f, -1.8f) : move(-1.5f, -1.2f));
}

// ---- Roll making ------------------------------------------------------------

/// Rubs the finger (the mouse) back and forth over the sheet: `rows` rows of 5.2 units.
inline void paint(Script& s, int rows, float top = 3.8f) {
  s.add(R"({"cmd":"press","world":[-2.9,)" + std::to_string(top) + "]}");
  for (int r = 0; r < rows; ++r) {
    const float y = top - 0.35f * static_cast<float>(r);
    for (int i = 0; i <= 8; ++i) {
      const float x = r % 2 ? 1.9f - 0.6f * static_cast<float>(i) : -2.9f + 0.6f * static_cast<float>(i);
      s.add(move(x, y));
    }
  }
  s.add(release());
}
/// A syrup chosen, painted past a tenth and done: the scraper slides in and is ready to drag.
inline void syrupDone(Script& s, int syrup) {
  s.add(click("SyrupBtn", syrup));
  paint(s, 8);
  s.add(waitFrames(2));
  s.add(click("doneBtn"));
  s.add(wait(2.7f));
}
/// One pass of the scraper over the sheet, `seconds` long, and the roll it makes.
inline void scraperPass(Script& s, float seconds) {
  s.add(R"({"cmd":"drag","object":"ScraperDragable","to":[0,2],"seconds":)" + std::to_string(seconds) + "}");
  s.add(wait(2.2f));
}

// ---- Cards ------------------------------------------------------------------

/// A tap on card `card` of the deal.
inline std::string tapCard(int card) { return R"({"cmd":"tap","object":"Cards/)" + std::to_string(card) + R"("})"; }
/// The cards of a deal grouped by picture, from the pictures in card order.
inline std::map<std::string, std::vector<int>> cardPairs(const std::vector<std::string>& faces) {
  std::map<std::string, std::vector<int>> pairs;
  for (size_t i = 0; i < faces.size(); ++i) pairs[faces[i]].push_back(static_cast<int>(i));
  return pairs;
}

// ---- Cup decoration ---------------------------------------------------------

inline std::string dragBottleTo(float x, float y) {
  return R"({"cmd":"drag","object":"WippingCreamBottleDefault","to":)" + point(x, y) + R"(,"seconds":0.5})";
}
/// From the scene's start: the carousel turned to cup `cup`, the cup pressed and confirmed by the first Done.
inline void chooseCup(Script& s, int cup) {
  for (int i = 0; i < cup; ++i) s.add(click("LeftBtn"));
  s.add(click("CupBtnPress", cup));
  s.add(wait(1.1f));
  s.add(click("DoneTaskBtn"));
}
/// A cream chosen, its bottle dragged over the cup and the squirt played to its end.
inline void squirtCream(Script& s, int cream) {
  s.add(click("CreamButtonPress", cream));
  s.add(wait(1.05f));
  s.add(dragBottleTo(0.2f, 0.6f));
  s.add(wait(2.8f));
}

// ---- Final decoration -------------------------------------------------------

/// On an installation whose privacy notice is accepted: the final decoration loaded, a topping
/// dropped, the category and the dessert done; ready to be eaten.
inline Script eatingPhase() {
  Script s;
  s.add(setPref("Privacy", 1));
  s.add(load("FinalDecorationScene"));
  s.add(wait(0.5f));
  s.add(click("DecorationButton", 1));
  s.add(click("DoneBtnPress"));
  s.add(click("FinalDoneButtonPress"));
  s.add(wait(1.0f));
  return s;
}

// ---- Catching games ---------------------------------------------------------

/// The spawns of a run with --seed 7 that starts in a catching game (its spawner the only thing
/// drawing random numbers until it is won): x, and whether it is good (the first `good` of the
/// spawner's `templates` entries carry the adding tag).
inline std::vector<std::pair<float, bool>> catchSpawns(int templates, int good, int count) {
  eng::Random r(7);
  std::vector<std::pair<float, bool>> out;
  for (int i = 0; i < count; ++i) {
    const int t = r.range(0, templates);
    out.emplace_back(r.range(-4.11f, 4.11f), t < good);
  }
  return out;
}

/// A run started in the apple catching game (--seed 7), every apple good: the hint closed and the
/// basket taken under each of ten apples in turn, which wins; the end popup settles.
inline void winAppleGame(Script& s) {
  const auto fall = catchSpawns(1, 1, 10);
  s.add(wait(2.1f));
  s.add(click("OkBtn"));
  s.add(R"({"cmd":"wait_until","log":"next","timeout":2})");
  s.add(R"({"cmd":"wait_until","log":"next","timeout":2})");
  s.add(press(0.0f, -3.29f));
  for (const auto& [x, good] : fall) {
    s.add(R"({"cmd":"wait_until","log":"next","timeout":2})");
    s.add(move(x, -3.29f));
    s.add(wait(0.8f));
  }
  s.add(release());
  s.add(wait(2.0f));
}

}  // namespace test
