#include "scenes/FinalDecorationScene.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Sequence.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "scenes/CupDecorationScene.h"
#include "shell/Adverts.h"
#include "shell/Celebration.h"
#include "shell/FruitsSelectionScene.h"
#include "shell/SceneObjects.h"
#include "shell/SceneSwitch.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(FinalDecorationScene)

namespace {
using eng::GameObject;
using eng::Ref;

constexpr size_t kBiteMarks = 9;
constexpr int kRefillOffer = 3;     // bites before Refill and Replay show
constexpr int kAllEaten = 9;
constexpr float kMarkSeconds = 0.1f;  // each mark of a refill
constexpr float kNextFrame = 0.0f;
constexpr eng::Color kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

FinalDecorationScene::FinalDecorationScene() {
  handler("DecorationButton", [this](int n) { DecorationButton(n); });
  for (size_t c = 0; c < kToppingCategories.size(); ++c)
    handler(std::string(kToppingCategories[c].itemHandler), [this, c](int n) { ItemBtn(c, n); });
  handler("DoneBtnPress", [this] { DoneBtnPress(); });
  handler("FinalDoneButtonPress", [this] { FinalDoneButtonPress(); });
  handler("BiteEatBtn", [this] { BiteEatBtn(); });
  handler("RefillBtnPress", [this] { RefillBtnPress(); });
  handler("ReplayBtnPress", [this] { ReplayBtnPress(); });
}

void FinalDecorationScene::readFields(eng::FieldReader& f) {
  f.read("MainCup", MainCup);
  f.read("Roll", Roll);
  f.read("Cream", Cream);
  f.read("UiPanel", UiPanel);
  f.read("sideBarPanal", sideBarPanal);
  f.read("SubSelectionPanal", SubSelectionPanal);
  f.read("DoneBtn", DoneBtn);
  for (size_t c = 0; c < kToppingCategories.size(); ++c) {
    const ToppingCategory& row = kToppingCategories[c];
    Topping& t = toppings[c];
    f.read(row.landingRenderer, t.atLanding);
    f.read(row.pressRenderer, t.atPress);
    f.read(row.numberField, t.chosen);
    f.read(row.buttonsField, t.buttons);
  }
  f.read("CupAnimation", CupAnimation);
  f.read("FinalDoneButton", FinalDoneButton);
  f.read("BiteButton", BiteButton);
  f.read("BiteObjects", BiteObjects);
  f.read("BiteCounter", BiteCounter);
  f.read("tapToEat", tapToEat);
  f.read("RefillBtn", RefillBtn);
  f.read("ReplayBtn", ReplayBtn);
  f.read("AllButons", AllButons);
  f.read("PhotoBtn", PhotoBtn);
  f.read("IdleHand", IdleHand);
  if (BiteObjects.size() != kBiteMarks)
    f.error("BiteObjects holds " + std::to_string(BiteObjects.size()) + " bite marks; the eating needs " +
            std::to_string(kBiteMarks));
  if (SubSelectionPanal.size() != kToppingCategories.size())
    f.error("SubSelectionPanal holds " + std::to_string(SubSelectionPanal.size()) + " panels; there are " +
            std::to_string(kToppingCategories.size()) + " categories");
}

const eng::SpriteAsset* FinalDecorationScene::numbered(const char* prefix, int number, const char* what) {
  const std::string path = prefix + std::to_string(number);
  if (const eng::SpriteAsset* s = engine().sprites.find(path)) return s;
  const std::string fallback = prefix + std::string("0");
  eng::logError(std::string("FinalDecorationScene: no picture \"") + path + "\" for " + what + " " +
                std::to_string(number) + (number != 0 ? "; showing " + fallback : std::string()));
  return number != 0 ? engine().sprites.find(fallback) : nullptr;
}

void FinalDecorationScene::start() {
  Adverts::ShowBanner(engine());
  engine().rating.logEvent("FinalDecorationScene");
  engine().rating.showIfConditionsMet();
  for (const auto* o : {&RefillBtn, &BiteButton, &FinalDoneButton, &DoneBtn, &ReplayBtn, &PhotoBtn}) Show(*o, false);
  // The cup confirmed in the cup decoration; 0 before any choice.
  if (eng::SpriteRenderer* r = MainCup.get())
    r->setSprite(numbered(CupDecorationScene::kCupPath, CupDecorationScene::CupNumber, "the cup"));
  if (eng::SpriteRenderer* r = Roll.get())
    r->setSprite(numbered(CupDecorationScene::kRollPath, FruitsSelectionScene::SelectFlavourNumber, "the fruit"));
  // The cream picked last in the cup decoration; 0 before any choice.
  if (eng::SpriteRenderer* r = Cream.get())
    r->setSprite(numbered(CupDecorationScene::kCreamPath, CupDecorationScene::CupCreamColor, "the cream"));
}

void FinalDecorationScene::DecorationButton(int DecoNum) {
  if (DecoNum < 0 || DecoNum >= static_cast<int>(std::min(SubSelectionPanal.size(), kToppingCategories.size()))) {
    eng::logError("FinalDecorationScene: DecorationButton(" + std::to_string(DecoNum) + ") refused: the categories are 0 to " +
                  std::to_string(kToppingCategories.size() - 1));
    return;
  }
  SoundManager::Play(&SoundManager::LevelsBtnSound);
  Show(FinalDoneButton, false);
  Show(sideBarPanal, false);
  Show(DoneBtn, true);
  for (const auto& panel : SubSelectionPanal) Show(panel, false);
  GameObject* panel = SubSelectionPanal[static_cast<size_t>(DecoNum)].get();
  if (!panel) return;
  panel->setActive(true);
  if (IdleHand) {
    std::vector<Ref<GameObject>> items;
    for (GameObject* item : panel->children()) items.emplace_back(item);
    IdleHand->point(std::move(items));
  }
  // The item chosen last is not interactable and keeps its idle clip.
  for (size_t i = 0; i < panel->childCount(); ++i)
    if (const auto* b = panel->child(i)->get<eng::Button>(); b && b->interactable())
      PlayClip(panel->child(i), "FinalSubAnim");
}

void FinalDecorationScene::ItemBtn(size_t category, int item) {
  const ToppingCategory& row = kToppingCategories[category];
  Topping& t = toppings[category];
  if (item < 0 || item >= static_cast<int>(t.buttons.size())) {
    eng::logError("FinalDecorationScene: " + std::string(row.itemHandler) + "(" + std::to_string(item) +
                  ") refused: " + std::string(row.buttonsField) + " holds " + std::to_string(t.buttons.size()) +
                  " items");
    return;
  }
  // A fall still under way ends here, at rest, as its clip's events would have ended it.
  if (arriving_ && *arriving_ != category) {
    if (eng::Animation* cup = CupAnimation.get()) cup->finish();
    if (!landed_) ItemLanded(*arriving_);
    ItemReleased(*arriving_);
  }
  arriving_ = category;
  landed_ = false;
  t.chosen = item;
  Show(DoneBtn, true);
  if (IdleHand) IdleHand->point({DoneBtn});
  // No item of the category can be pressed until the cup's clip releases them.
  for (const auto& button : t.buttons) {
    eng::Button* b = button.get();
    if (!b) continue;
    b->setInteractable(true);
    PlayClip(&b->gameObject(), "FinalSubAnim");
    b->setEnabled(false);
  }
  if (eng::Button* pressed = t.buttons[static_cast<size_t>(item)].get()) {
    pressed->setInteractable(false);
    PlayClip(&pressed->gameObject(), "FinalSubIdelAnim");
  }
  const auto picture = [&] {
    if (eng::SpriteRenderer* r = t.atPress.get()) {
      r->setColor(kOpaque);
      r->setSprite(engine().sprites.get(std::string(row.spritePrefix) + std::to_string(item)));
    }
  };
  const auto clip = [&] {
    if (eng::Animation* cup = CupAnimation.get()) cup->play(std::string(row.cupClip));
  };
  if (row.spriteBeforeClip) picture(), clip();
  else clip(), picture();
}

void FinalDecorationScene::ItemLanded(size_t category) {
  landed_ = true;
  SoundManager::Play(&SoundManager::ShakeSound);
  const Topping& t = toppings[category];
  if (eng::SpriteRenderer* r = t.atLanding.get()) {
    r->setColor(kOpaque);
    // A missing picture was reported at the press.
    r->setSprite(engine().sprites.find(std::string(kToppingCategories[category].spritePrefix) + std::to_string(t.chosen)));
  }
}

void FinalDecorationScene::ItemReleased(size_t category) {
  if (arriving_ == category) arriving_.reset();
  for (const auto& button : toppings[category].buttons)
    if (eng::Button* b = button.get()) b->setEnabled(true);
}

void FinalDecorationScene::ShowBiteButton() { Show(BiteButton, true); }

void FinalDecorationScene::DoneBtnPress() {
  SoundManager::Play(&SoundManager::PanelCloseSound);
  Show(DoneBtn, false);
  Show(FinalDoneButton, true);
  for (const auto& panel : SubSelectionPanal) Show(panel, false);
  Show(sideBarPanal, true);
  if (IdleHand) IdleHand->point({FinalDoneButton});
}

void FinalDecorationScene::FinalDoneButtonPress() {
  Show(UiPanel, false);
  Show(FinalDoneButton, false);
  if (IdleHand) IdleHand->point({});  // "Tap to eat!" shows the way
  Show(PhotoBtn, true);  // the finished dessert may have its picture taken from now on
  PlayClip(tapToEat.get(), "TaptoEatAnim");
  TaskCompleteCelebration(engine());
}

void FinalDecorationScene::BiteEatBtn() {
  if (BiteCounter >= 0 && BiteCounter < static_cast<int>(BiteObjects.size())) {
    SoundManager::Play(&SoundManager::EatingSound);
    if (GameObject* mark = BiteObjects[static_cast<size_t>(BiteCounter)].get()) {
      mark->setActive(true);
      PlayClip(mark, "BiteAnimation");
    }
    ++BiteCounter;
  }
  if (BiteCounter == kRefillOffer) {
    SoundManager::Play(&SoundManager::EatingSound);  // over the first: the crunch doubles
    Show(ReplayBtn, true);
    PlayClip(tapToEat.get(), "TaptoEatBackAnim");
    Show(RefillBtn, true);
  }
  if (BiteCounter == kAllEaten) eng::logInfo("Next Button");
}

void FinalDecorationScene::RefillBtnPress() {
  SoundManager::Play(&SoundManager::RefillSound);
  Show(BiteButton, false);
  Show(RefillBtn, false);
  EatingBiteReset(std::min(BiteCounter == kAllEaten ? kAllEaten - 1 : BiteCounter, static_cast<int>(BiteObjects.size()) - 1));
}

void FinalDecorationScene::EatingBiteReset(int from) {
  eng::Sequence s(*this);
  s.wait(kNextFrame).call([this] {
    if (BiteCounter == kAllEaten) BiteCounter = kAllEaten - 1;
  });
  for (int i = from; i >= 0; --i) {
    const Ref<GameObject> mark = BiteObjects[static_cast<size_t>(i)];
    s.call([mark] { PlayClip(mark.get(), "BiteIdelAnimation"); }).wait(kMarkSeconds).call([mark] { Show(mark, false); });
  }
  s.call([this] {
    BiteCounter = 0;
    PlayClip(tapToEat.get(), "TaptoEatAnim");
  });
  engine().sequences.run(std::move(s));
}

void FinalDecorationScene::ReplayBtnPress() {
  SwitchScene(*this, &SoundManager::LevelsBtnSound, AllButons, "FruitsSelectionScene");
}

}  // namespace game
