// The back key through the real game: each press closes what is on top, one thing a press (held
// down too); with nothing open a play scene opens the settings panel, the ready main menu the exit
// prompt, and nothing else ever opens the prompt; during a scene switch and on the loading screen
// the key is dead.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/render/PngCodec.h"
#include "support/DessertSteps.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::click;
using test::GameRun;
using test::query;
using test::Script;
using test::wait;

// ---- What is open -----------------------------------------------------------

/// The lines of a script that read what is open, and their reading: the names of the open layers,
/// top first ("gate settings album"), "" when none.
struct OpenLayers {
  int gate, prompt, settings, album, notice, hint;

  static OpenLayers read(Script& s, const std::string& hint = "") {
    OpenLayers l;
    l.gate = s.add(test::global("ParentalGate.answer"));
    l.prompt = s.add(query("ExitPopBg"));
    l.settings = s.add(query("SettingPanelPopup"));
    l.album = s.add(query("AlbumBox"));
    l.notice = s.add(query("PrivacyBox"));
    l.hint = hint.empty() ? 0 : s.add(query(hint));
    return l;
  }

  std::string in(const GameRun& run) const {
    std::string open;
    auto add = [&](const char* name, bool on) {
      if (on) open += (open.empty() ? "" : " ") + std::string(name);
    };
    auto shown = [&](int line) {
      const json q = run.reply(line);
      return q.is_object() && q["activeInHierarchy"].get<bool>();
    };
    add("gate", run.reply(gate).is_string() && !run.reply(gate).get<std::string>().empty());
    add("prompt", shown(prompt));
    add("settings", shown(settings));
    add("album", shown(album));
    add("notice", shown(notice));
    add("hint", hint && shown(hint));
    return open;
  }
};

std::string back(int frames = 1) { return R"({"cmd":"key","key":"back","frames":)" + std::to_string(frames) + "}"; }

/// A photo in the album, so its bin (and the gate behind it) is there.
void putPhoto(const fs::path& data) {
  fs::create_directories(data / "photos");
  eng::Image image{4, 4, std::vector<std::uint8_t>(64, 200)};
  std::ofstream(data / "photos" / "dessert-20250101-120000-1.png", std::ios::binary) << eng::encodePng(image);
}

// ---- The main menu ----------------------------------------------------------

struct MenuStack {
  const char* name;
  bool accepted;                     // the privacy notice accepted before this launch
  std::vector<std::string> setup;    // what the player opened, from the menu past the splash
  const char* opened;                // what is open then, top first
  std::vector<const char*> presses;  // what is open after each back press
  int held = 1;                      // frames each press holds the key down
};

void PrintTo(const MenuStack& m, std::ostream* os) { *os << m.name; }

const MenuStack kMenuStacks[] = {
    // The exit prompt: back is No, as on any dialog of the device.
    {"NothingOpen", true, {}, "", {"prompt", "", "prompt"}},
    {"SettingsPanel", true, {click("settingPanelOpen")}, "settings", {"", "prompt", ""}},
    {"ParentalGateOfRate", true, {click("RateBtn")}, "gate", {"", "prompt"}},
    {"SettingsOverTheAlbum", true, {click("OpenAlbum"), click("settingPanelOpen")}, "settings album",
     {"album", "", "prompt", ""}},
    {"GateOverTheAlbum", true, {click("OpenAlbum"), click("AlbumBin")}, "gate album", {"album", "", "prompt"}},
    {"NoticeShownAgain", true, {click("ShowPrivacy")}, "notice", {"", "prompt"}},
    {"SettingsOverTheNoticeShownAgain", true, {click("ShowPrivacy"), click("settingPanelOpen")}, "settings notice",
     {"notice", "", "prompt"}},
    // Held down for half a second, each press still does one thing.
    {"SettingsOverTheAlbumHeldDown", true, {click("OpenAlbum"), click("settingPanelOpen")}, "settings album",
     {"album", "", "prompt", ""}, 30},
    // First launch: only OK passes the notice, and nothing asks to leave the game before it.
    {"FirstLaunchNotice", false, {}, "notice", {"notice", "notice"}},
    {"SettingsOverTheFirstNotice", false, {click("settingPanelOpen")}, "settings notice", {"notice", "notice"}, 30},
    {"FirstNoticeAccepted", false, {click("PrivacyOkay")}, "", {"prompt", ""}},
};

class BackKeyOnTheMenu : public ::testing::TestWithParam<MenuStack> {};

TEST_P(BackKeyOnTheMenu, ClosesWhatIsOnTopOnePressAtATime) {
  const MenuStack& m = GetParam();
  test::TempDir dir;
  putPhoto(dir.path());
  Script s;
  if (m.accepted) s.add(test::setPref("Privacy", 1));
  s.add(test::load("MainMenu"));
  s.add(wait(1.6f));
  for (const auto& line : m.setup) s.add(line);
  s.add(wait(0.3f));
  const OpenLayers before = OpenLayers::read(s);
  std::vector<OpenLayers> after;
  for (size_t i = 0; i < m.presses.size(); ++i) {
    s.add(back(m.held));
    after.push_back(OpenLayers::read(s));
  }
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(before.in(run), m.opened) << run.dump();
  int prompts = 0;
  std::string was = m.opened;
  for (size_t i = 0; i < m.presses.size(); ++i) {
    const std::string now = after[i].in(run);
    EXPECT_EQ(now, m.presses[i]) << "after press " << i + 1;
    if (now == "prompt" && was != "prompt") ++prompts;
    was = now;
  }
  EXPECT_EQ(run.logged("Exit Button Pressed"), prompts) << "the exit prompt opened where it should not";
  EXPECT_EQ(run.services("device", "openUrl"), 0);
  EXPECT_EQ(run.services("device", "quit"), 0);
}

INSTANTIATE_TEST_SUITE_P(Stacks, BackKeyOnTheMenu, ::testing::ValuesIn(kMenuStacks),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BackKeyE2E, OnTheFirstNoticeTheOkButtonBouncesAndTheNoticeStays) {
  test::TempDir dir;
  Script s;
  s.add(wait(1.6f));
  const int still = s.add(query("PrivacyOk"));
  s.add(back());
  const int bouncing = s.add(query("PrivacyOk"));
  s.add(wait(0.5f));
  const int settled = s.add(query("PrivacyOk"));
  const int privacy = s.add(R"({"cmd":"pref","get":"Privacy"})");
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(run.reply(still)["scale"][0], 1.0);
  EXPECT_GT(run.reply(bouncing)["scale"][0].get<double>(), 1.01) << run.dump();
  EXPECT_EQ(run.reply(settled)["scale"][0], 1.0);
  EXPECT_EQ(run.reply(privacy)["int"], 0) << "the back key accepted nothing";
  EXPECT_EQ(run.services("ads"), 0);
}

// ---- The play scenes --------------------------------------------------------

struct PlayScene {
  const char* scene;
  const char* hint;  // the scene's hint box, or ""
  float hintShows;   // seconds from the start until it shows
};

void PrintTo(const PlayScene& p, std::ostream* os) { *os << p.scene; }

// Every scene but the main menu and the loading screen.
const PlayScene kPlayScenes[] = {
    {"FruitsSelectionScene", "", 0},          {"StrawbarryMiniGame", "HintBox", 0.5f},
    {"PineAppleMiniGame", "HintBox", 0.5f},   {"FruitMiniGame", "HintBox", 0.5f},
    {"GrapesMiniGame", "HintBox", 0.5f},      {"AppleMiniGame", "HintBox", 0.5f},
    {"MixingScene", "", 0},                   {"RollMakingScene", "", 0},
    {"CardsMatchMiniGame", "Target", 0},      {"CupDecorationScene", "", 0},
    {"FinalDecorationScene", "", 0},
};

class BackKeyInAPlayScene : public ::testing::TestWithParam<PlayScene> {};

TEST_P(BackKeyInAPlayScene, AnswersTheHintThenOpensAndClosesTheSettingsPanel) {
  const PlayScene& p = GetParam();
  const bool hint = p.hint[0] != '\0';
  test::TempDir dir;
  Script s;
  s.add(test::setPref("Privacy", 1));
  s.add(std::string(R"({"cmd":"load","scene":")") + p.scene + R"("})");
  s.add(wait(p.hintShows + 0.3f));
  std::vector<std::pair<OpenLayers, int>> steps;  // what is open after each step, and the time scale
  auto read = [&] {
    const OpenLayers l = OpenLayers::read(s, p.hint);
    steps.push_back({l, s.add(test::global("timeScale"))});
  };
  std::vector<std::string> expected;
  if (hint) {
    // The gear over the hint box: back closes the panel, then answers the hint as its OK.
    s.add(click("settingPanelOpen"));
    read(), expected.push_back("settings hint");
    s.add(back()), read(), expected.push_back("hint");
    s.add(back()), read(), expected.push_back("");
  }
  s.add(back()), read(), expected.push_back("settings");
  s.add(back()), read(), expected.push_back("");
  const int forUi = s.add(test::global("ForUI"));
  const int scene = s.add(test::scene());
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].first.in(run), expected[i]) << "step " << i + 1 << "\n" << run.dump();
    // The panel pauses the game; nothing else the key did does.
    EXPECT_EQ(run.reply(steps[i].second), expected[i].find("settings") == 0 ? 0.0 : 1.0) << "step " << i + 1;
  }
  EXPECT_EQ(run.reply(forUi), false);
  EXPECT_EQ(run.reply(scene), p.scene);
  EXPECT_EQ(run.logged("Exit Button Pressed"), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BackKeyInAPlayScene, ::testing::ValuesIn(kPlayScenes),
                         [](const auto& p) { return std::string(p.param.scene); });

// ---- Scene switches ---------------------------------------------------------

TEST(BackKeyE2E, IsDeadDuringASceneSwitchAndOnTheLoadingScreenAndNeverOpensTheExitPromptOutsideTheMenu) {
  test::TempDir dir;
  Script s = test::AcceptedMenu();
  // Play: during the button's wait, then on the loading screen.
  s.add(click("PlayBtn"));
  s.add(back());
  const OpenLayers leavingMenu = OpenLayers::read(s);
  s.add(test::waitForScene("LoadingScene", 2));
  s.add(back());
  s.add(wait(1.0f));
  s.add(back(30));
  const int onLoading = s.add(test::scene());
  const int loadingForUi = s.add(test::global("ForUI"));
  // After Play, a later scene opens the settings panel, never the exit prompt.
  s.add(test::waitForScene("FruitsSelectionScene", 5));
  s.add(wait(0.3f));
  s.add(back());
  const OpenLayers inSelection = OpenLayers::read(s);
  // Home: the panel stays up during its wait, and the key cannot close it meanwhile.
  s.add(click("HomeBtn"));
  s.add(back());
  const OpenLayers goingHome = OpenLayers::read(s);
  s.add(test::waitForScene("LoadingScene", 2));
  s.add(test::waitForScene("MainMenu", 5));
  s.add(wait(1.6f));
  s.add(back());
  const OpenLayers homeAgain = OpenLayers::read(s);
  s.add(back());
  // A fruit chosen: the selection is being left.
  s.add(test::load("FruitsSelectionScene"));
  s.add(wait(0.3f));
  s.add(click("FruitsBtnPress", 1));
  s.add(back());
  const OpenLayers leavingSelection = OpenLayers::read(s);
  GameRun run(s.text(), dir.path());
  ASSERT_EQ(run.status(), 0) << run.dump();
  EXPECT_EQ(leavingMenu.in(run), "") << run.dump();
  EXPECT_EQ(run.reply(onLoading), "LoadingScene");
  EXPECT_EQ(run.reply(loadingForUi), false);
  EXPECT_EQ(inSelection.in(run), "settings");
  EXPECT_EQ(goingHome.in(run), "settings") << "Home's panel closed during its wait";
  EXPECT_EQ(homeAgain.in(run), "prompt") << "the ready menu again";
  EXPECT_EQ(leavingSelection.in(run), "");
  EXPECT_EQ(run.logged("Exit Button Pressed"), 1) << run.dump();
}

}  // namespace
