// The flow the mini-games share, in process over the real scenes of both
// kinds (catching and cards): the hint box on its wait, OK, the final popup,
// Replay pressed on it; the picture slot of the games that can be lost; and
// controllers or cards that go while a deferred step is pending.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "minigames/CardsMatch.h"
#include "minigames/MiniGameFlow.h"
#include "platform/motion/Animation.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "shell/LoadingScene.h"
#include "shell/SettingsKeys.h"
#include "support/TestEngine.h"

namespace {

bool shown(eng::Engine& e, const char* name) {
  const eng::GameObject* o = e.world.find(name);
  return o && o->activeInHierarchy();
}

/// Clicks the scene's button bound to `handler`, as a tap on it would; false when there is none.
bool clickButton(eng::Engine& e, const std::string& handler) {
  eng::Button* found = nullptr;
  e.world.forEach([&](eng::GameObject& o) {
    if (auto* b = o.get<eng::Button>(); b && b->handlerName() == handler) found = b;
  });
  if (found) found->click();
  return found != nullptr;
}

void tapWorld(test::TestEngine& e, eng::Vec2 world) {
  const eng::Vec2 p = e->mainCamera()->worldToScreen(world);
  e->input.pointerDown(p);
  e.frames(1);
  e->input.pointerUp(p);
  e.frames(1);
}

void tapCard(test::TestEngine& e, int card) { tapWorld(e, e->world.find("Cards/" + std::to_string(card))->position()); }

std::string coverClip(eng::Engine& e, int card) {
  return e.world.find("CardTop" + std::to_string(card))->get<eng::Animation>()->currentClip();
}

/// The cards of the deal, grouped in pairs by picture.
std::vector<std::vector<int>> pairsOf(const game::CardsMatch& cards) {
  std::map<std::string, std::vector<int>> byPicture;
  for (size_t i = 0; i < cards.GamePuzzle.size(); ++i)
    byPicture[game::CardsMatch::PictureName(cards.GamePuzzle[i])].push_back(static_cast<int>(i));
  std::vector<std::vector<int>> out;
  for (auto& [picture, two] : byPicture) out.push_back(two);
  return out;
}

struct Game {
  const char* scene;
  const char* controller;
  int hiddenAt, shownAt;  // frames from the scene's first: the hint box is still hidden, then shown
  const char* nextScene;
  bool cards;
};

void PrintTo(const Game& g, std::ostream* os) { *os << g.scene; }

const Game kGames[] = {
    {"AppleMiniGame", "AppleMiniGame", 29, 31, "MixingScene", false},
    {"FruitMiniGame", "FruitMiniGame", 29, 31, "MixingScene", false},
    {"PineAppleMiniGame", "PineMiniGame", 29, 31, "MixingScene", false},
    {"CardsMatchMiniGame", "CardsMatch", 0, 1, "CupDecorationScene", true},
};

class SharedFlow : public ::testing::TestWithParam<Game> {
 protected:
  void SetUp() override {
    e->store.setInt(game::keys::Privacy, 1);  // the notice accepted: banner calls are made
    ASSERT_TRUE(e->scenes.loadNow(GetParam().scene));
  }
  game::MiniGameFlow* flow() { return e->world.find(GetParam().controller)->get<game::MiniGameFlow>(); }
  /// Plays the game to its end the quickest way its rules allow.
  void finish() {
    if (!GetParam().cards) {
      e->world.find("FillingBar")->get<eng::UIImage>()->setFillAmount(1.0f);
      e.frames(1);
      return;
    }
    for (const auto& pair : pairsOf(*e->world.find("CardsMatch")->get<game::CardsMatch>())) {
      tapCard(e, pair[0]);
      tapCard(e, pair[1]);
      e.seconds(0.45f);
    }
  }
  test::TestEngine e;
};

TEST_P(SharedFlow, TheHintWaitsItsTimeOkStartsPlayAndThePopupWaitsForTheEnd) {
  const Game& g = GetParam();
  ASSERT_NE(flow(), nullptr);
  e.frames(g.hiddenAt);
  EXPECT_FALSE(flow()->HintBox->activeInHierarchy()) << "hidden until its wait is over";
  e.frames(g.shownAt - g.hiddenAt);
  EXPECT_TRUE(flow()->HintBox->activeInHierarchy());
  EXPECT_FALSE(shown(*e, "FinalPopup"));
  EXPECT_EQ(e->serviceLog.count("ads", "hideBanner"), 1);
  if (g.cards) {
    tapCard(e, 0);  // no card takes a tap before OK
    EXPECT_EQ(coverClip(*e, 0), "");
  }
  ASSERT_TRUE(clickButton(*e, "OkBtn"));
  EXPECT_FALSE(flow()->HintBox->activeInHierarchy());
  if (g.cards) {
    e.frames(1);
    tapCard(e, 0);
    EXPECT_EQ(coverClip(*e, 0), "CardAnim");
    e.seconds(0.5f);
  } else {
    EXPECT_TRUE(shown(*e, "bar"));
  }
  EXPECT_FALSE(shown(*e, "FinalPopup"));
  e.frames(2);
  EXPECT_FALSE(flow()->HintBox->activeInHierarchy()) << "the hint box shows once";
}

TEST_P(SharedFlow, ReplayOnTheFinalPopupLocksEveryButtonAndReloadsTheSceneFromItsStart) {
  const Game& g = GetParam();
  e.frames(g.shownAt);
  ASSERT_TRUE(clickButton(*e, "OkBtn"));
  e.frames(1);
  std::vector<const eng::SpriteAsset*> firstDeal;
  if (g.cards) firstDeal = e->world.find("CardsMatch")->get<game::CardsMatch>()->GamePuzzle;
  finish();
  ASSERT_TRUE(shown(*e, "FinalPopup"));
  EXPECT_EQ(e->serviceLog.count("rating", "logEvent"), 1);
  const uint64_t before = flow()->gameObject().id();

  game::LoadingScene::SceneName.clear();
  ASSERT_TRUE(clickButton(*e, "ReplayBtnPress"));
  for (const auto& b : flow()->AllButons) EXPECT_FALSE(b->interactable());
  clickButton(*e, "NextBtnPress");  // locked: ignored
  e.seconds(0.6f);
  EXPECT_EQ(flow()->gameObject().id(), before) << "the reload waits 0.62 s";
  for (int i = 0; i < 3 && flow()->gameObject().id() == before; ++i) e.frames(1);
  ASSERT_NE(flow()->gameObject().id(), before);
  EXPECT_EQ(e->scenes.activeScene(), g.scene) << "straight back, not through the loading scene";
  EXPECT_EQ(game::LoadingScene::SceneName, "") << "the locked Next did nothing";
  e.frames(g.hiddenAt);
  EXPECT_FALSE(flow()->HintBox->activeInHierarchy());
  e.frames(g.shownAt - g.hiddenAt);
  EXPECT_TRUE(flow()->HintBox->activeInHierarchy());
  EXPECT_FALSE(shown(*e, "FinalPopup"));
  if (g.cards) EXPECT_NE(e->world.find("CardsMatch")->get<game::CardsMatch>()->GamePuzzle, firstDeal) << "a new deal";
  else EXPECT_EQ(e->world.find("FillingBar")->get<eng::UIImage>()->fillAmount(), 0.0f);

  // The second round ends the same way, and Next leads on.
  ASSERT_TRUE(clickButton(*e, "OkBtn"));
  e.frames(1);
  finish();
  ASSERT_TRUE(shown(*e, "FinalPopup"));
  ASSERT_TRUE(clickButton(*e, "NextBtnPress"));
  EXPECT_EQ(game::LoadingScene::SceneName, g.nextScene);
  e.seconds(0.65f);
  EXPECT_EQ(e->scenes.activeScene(), "LoadingScene");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, SharedFlow, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& p) { return std::string(p.param.scene); });

// A game that can be lost, as the picking games are: its popup carries the outcome picture.
class PickingGame : public game::MiniGameFlow {
  RT_COMPONENT(PickingGame)
 public:
  PickingGame() : MiniGameFlow({"PickingGame", "HintBox", 0.5f, "MixingScene", true}) {}
  void start() override { beginFlow(); }
  void end(std::string_view picture) { showFinalPopup(picture); }
  int plays = 0;

 private:
  void startPlay() override { ++plays; }
};

TEST(SharedFlowPicture, TheOutcomePictureFillsThePopupSlotAndAMissingOneLeavesItEmpty) {
  test::TestEngine e;
  e->store.setInt(game::keys::Privacy, 1);
  eng::GameObject& canvas = e->world.create("Canvas");
  eng::GameObject& hint = e->world.create("HintBox", &canvas);
  eng::GameObject& popup = e->world.create("FinalPopup", &canvas);
  eng::GameObject& picture = e->world.create("popupImage", &popup);
  auto* image = picture.add<eng::UIImage>();
  auto* game = e->world.create("PickingGame").add<PickingGame>();
  game->HintBox = hint;
  game->FinalPopup = popup;
  game->popupImage = picture;
  e.frames(1);
  EXPECT_EQ(e->serviceLog.count("ads", "showBanner"), 1);
  EXPECT_FALSE(hint.activeInHierarchy());
  EXPECT_FALSE(popup.activeInHierarchy());
  e.seconds(0.5f);
  EXPECT_TRUE(hint.activeInHierarchy());
  game->OkBtn();
  EXPECT_EQ(game->plays, 1);
  EXPECT_FALSE(hint.activeInHierarchy());

  game->end("AppleMiniGame/UI/Star");
  EXPECT_TRUE(popup.activeInHierarchy());
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->path, "AppleMiniGame/UI/Star");
  game->end("MainMenu/Ui/PopUps/No Such Outcome");
  EXPECT_EQ(image->sprite(), nullptr);
  EXPECT_TRUE(e.logged("error: Sprite \"MainMenu/Ui/PopUps/No Such Outcome\" not found"));
  game->end({});  // no picture: the slot keeps what it has
  EXPECT_EQ(image->sprite(), nullptr);
}

// What goes while a deferred step is pending: nothing fires into it (the
// sanitizer build catches a step run on a freed controller), and what is left
// goes on.
TEST(SharedFlowGone, AControllerRemovedDuringItsHintWaitNeverShowsTheBox) {
  test::TestEngine e;
  ASSERT_TRUE(e->scenes.loadNow("AppleMiniGame"));
  e.frames(1);
  eng::GameObject* o = e->world.find("AppleMiniGame");
  auto* flow = o->get<game::MiniGameFlow>();
  eng::GameObject& hint = *flow->HintBox;
  o->removeComponent(flow);
  e.seconds(1.0f);
  EXPECT_FALSE(hint.activeInHierarchy());
}

/// The card game with a mismatched pair open and its compare pending.
class CardsMidCompare : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e->scenes.loadNow("CardsMatchMiniGame"));
    e.frames(1);
    ASSERT_TRUE(clickButton(*e, "OkBtn"));
    e.frames(1);
    cards = e->world.find("CardsMatch")->get<game::CardsMatch>();
    pairs = pairsOf(*cards);
    tapCard(e, pairs[0][0]);
    tapCard(e, pairs[1][0]);
  }
  test::TestEngine e;
  game::CardsMatch* cards = nullptr;
  std::vector<std::vector<int>> pairs;
};

TEST_F(CardsMidCompare, AControllerRemovedMeanwhileIsSkippedByItsPendingSteps) {
  cards->gameObject().removeComponent(cards);
  e.seconds(1.0f);
  EXPECT_EQ(coverClip(*e, pairs[0][0]), "CardAnim") << "the compare never ran";
}

TEST_F(CardsMidCompare, ACardDestroyedMeanwhileLeavesTheRestPlayable) {
  const int b = pairs[1][0];
  e->world.destroy(*e->world.find("Cards/" + std::to_string(b)));
  e->world.destroy(*e->world.find("CardTop" + std::to_string(b)));
  e.seconds(0.4f);
  EXPECT_EQ(coverClip(*e, pairs[0][0]), "CardAnimIdel") << "the compare ran to its end";
  e.seconds(0.6f);  // the card takes taps again once its cover has closed
  tapCard(e, pairs[0][0]);
  tapCard(e, pairs[0][1]);
  e.seconds(0.45f);
  EXPECT_EQ(coverClip(*e, pairs[0][1]), "CardAnim") << "the next pair is taken and kept";
  EXPECT_EQ(cards->CountCorrectGesses, 1);
}

}  // namespace
