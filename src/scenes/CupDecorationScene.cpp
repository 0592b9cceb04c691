#include "scenes/CupDecorationScene.h"

#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Graphic.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Globals.h"
#include "scenes/CupDecorationSceneDrag.h"
#include "scenes/LinearTweens.h"
#include "shell/Adverts.h"
#include "shell/Celebration.h"
#include "shell/FruitsSelectionScene.h"
#include "shell/SceneObjects.h"
#include "shell/SceneSwitch.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(CupDecorationScene)

int CupDecorationScene::CupCreamColor = 0;
int CupDecorationScene::CupNumber = 0;

namespace {
using eng::GameObject;
using eng::Vec2;

const bool registered =
    eng::Globals::addInt("CupCreamColor", []() -> int& { return CupDecorationScene::CupCreamColor; }) &&
    eng::Globals::addInt("CupNumber", []() -> int& { return CupDecorationScene::CupNumber; });

// The cream bottle flies in beside the cup, and is put away off screen once it has squirted.
constexpr Vec2 kBottleWaiting{3.59f, -0.36f};
constexpr float kFlyInSeconds = 1.0f;
constexpr float kFlyInElastic = 0.5f;  // amplitude and period
constexpr Vec2 kBottleAway{8.66f, -0.4f};
// Over the cup it turns nozzle down while it hops.
constexpr float kTurnDegrees = 180.0f;
constexpr float kTurnSeconds = 0.25f;
constexpr float kHopPower = 2.0f;
constexpr float kHopSeconds = 0.25f;
constexpr int kCupCount = 3;
// The carousel: the cup shown slides out to one side, fading, while the next slides in from the other.
constexpr float kSlideDistance = 1.6f;
constexpr float kSlideSeconds = 0.25f;

// A cup button and its picture, at once.
void setAlpha(GameObject& cup, float alpha) {
  for (GameObject* o : {&cup, cup.child(0)})
    if (auto* g = o ? o->get<eng::Graphic>() : nullptr) {
      eng::Color c = g->color();
      c.a = alpha;
      g->setColor(c);
    }
}

bool inTable(const char* what, int n, int count) {
  if (n >= 0 && n < count) return true;
  eng::logError("CupDecorationScene: " + std::string(what) + " number " + std::to_string(n) + " is outside 0.." +
                std::to_string(count - 1) + "; ignored");
  return false;
}
}  // namespace

CupDecorationScene::CupDecorationScene() {
  handler("LeftBtn", [this] { LeftBtn(); });
  handler("RightBtn", [this] { RightBtn(); });
  handler("CupBtnPress", [this](int n) { CupBtnPress(n); });
  handler("CreamButtonPress", [this](int n) { CreamButtonPress(n); });
  handler("DoneTaskBtn", [this] { DoneTaskBtn(); });
  handler("NextBtnPress", [this] { NextBtnPress(); });
}

void CupDecorationScene::readFields(eng::FieldReader& f) {
  f.read("Roll", Roll);
  f.read("CupsButton", CupsButton);
  f.read("cupCounter", cupCounter);
  f.read("PointingObject", PointingObject);
  f.read("leftBtnObj", leftBtnObj);
  f.read("rightBtnObj", rightBtnObj);
  f.read("CupAnimation", CupAnimation);
  f.read("AnimationCupSpriteChange", AnimationCupSpriteChange);
  f.read("MainCupSpriteChange", MainCupSpriteChange);
  f.read("WippingCreamBottleDefault", WippingCreamBottleDefault);
  f.read("WippingCreamBottle", WippingCreamBottle);
  f.read("WippingCream", WippingCream);
  f.read("SelectionPanals", SelectionPanals);
  f.read("DoneButton", DoneButton);
  f.read("NextBtn", NextBtn);
  f.read("AllButons", AllButons);
  f.read("IdleHand", IdleHand);
}

void CupDecorationScene::setPicture(eng::SpriteRenderer* renderer, const std::string& prefix, int n) const {
  if (!renderer) return;
  if (const eng::SpriteAsset* s = engine().sprites.get(prefix + std::to_string(n))) renderer->setSprite(s);
}

void CupDecorationScene::pointing(const char* clip) { PlayClip(PointingObject.get(), clip); }

void CupDecorationScene::showPanel(size_t i, bool on) {
  if (i < SelectionPanals.size() && SelectionPanals[i]) Show(SelectionPanals[i], on);
  else eng::logError("CupDecorationScene: SelectionPanals" + std::to_string(i) + " is missing");
}

void CupDecorationScene::showDone(bool on) { Show(DoneButton, on); }

void CupDecorationScene::arrowState(const eng::Ref<GameObject>& arrow, bool usable) {
  PlayClip(arrow.get(), usable ? "LeftRightBtnAnim" : "LeftRightBtnIdelAnim");
  if (GameObject* a = arrow.get())
    if (auto* button = a->get<eng::Button>()) button->setInteractable(usable);
}

void CupDecorationScene::start() {
  Adverts::HideBanner(engine());
  engine().rating.logEvent("CupDecorationScene");
  engine().rating.showIfConditionsMet();
  doneBtnCount = 0;
  Show(NextBtn, false);
  showDone(false);
  showPanel(0, true);
  showPanel(1, false);
  int fruit = FruitsSelectionScene::SelectFlavourNumber;
  if (!inTable("fruit", fruit, kFruitCount)) fruit = 0;
  setPicture(Roll.get(), kRollPath, fruit);
  arrowState(rightBtnObj, false);
  for (const auto& cup : CupsButton) cupHomes_.push_back(cup ? cup->localPosition() : Vec2{});
}

void CupDecorationScene::showCupButton(int leaving, float towards) {
  engine().sequences.cancel(slide_);  // a slide still running comes to rest first
  for (const auto& cup : CupsButton) Show(cup, false);
  const int count = static_cast<int>(CupsButton.size());
  if (!inTable("cup", cupCounter, count)) return;
  const eng::Ref<GameObject> in = CupsButton[static_cast<size_t>(cupCounter)];
  Show(in, true);
  const eng::Ref<GameObject> out = leaving >= 0 && leaving < count ? CupsButton[static_cast<size_t>(leaving)] : nullptr;
  if (!in || !out || cupHomes_.size() != CupsButton.size()) return;
  Show(out, true);
  // The leaving cup takes no presses while it goes.
  if (auto* button = out->get<eng::Button>()) button->setEnabled(false);
  const Vec2 inHome = cupHomes_[static_cast<size_t>(cupCounter)], outHome = cupHomes_[static_cast<size_t>(leaving)];
  const Vec2 shift{towards * kSlideDistance, 0.0f};
  in->setLocalPosition(inHome - shift);
  eng::Sequence s(*this);
  s.tween(in, slideTo(inHome, kSlideSeconds)).with(out, slideTo(outHome + shift, kSlideSeconds));
  setAlpha(*in.get(), 0.0f);
  for (const auto& [cup, alpha] : {std::pair{in.get(), 1.0f}, std::pair{out.get(), 0.0f}}) {
    s.with(cup, fadeTo(alpha, kSlideSeconds));
    for (GameObject* part : cup->children()) s.with(part, fadeTo(alpha, kSlideSeconds));
  }
  s.finally([in, out, inHome, outHome] {
    if (GameObject* o = out.get()) {
      o->setActive(false);
      o->setLocalPosition(outHome);
      setAlpha(*o, 1.0f);
      if (auto* button = o->get<eng::Button>()) button->setEnabled(true);
    }
    if (GameObject* i = in.get()) {
      i->setLocalPosition(inHome);
      setAlpha(*i, 1.0f);
    }
  });
  slide_ = engine().sequences.run(std::move(s));
}

void CupDecorationScene::LeftBtn() {
  SoundManager::Play(&SoundManager::NormalBtnSound);
  const int leaving = cupCounter;
  ++cupCounter;
  if (cupCounter == 2) {
    eng::logInfo("Left Btn Anim Stop");
    arrowState(leftBtnObj, false);
  }
  arrowState(rightBtnObj, true);
  showCupButton(leaving, 1.0f);
}

void CupDecorationScene::RightBtn() {
  SoundManager::Play(&SoundManager::NormalBtnSound);
  const int leaving = cupCounter;
  --cupCounter;
  if (cupCounter == 0) {
    eng::logInfo("Rigt Btn Anim Stop");
    arrowState(rightBtnObj, false);
  }
  arrowState(leftBtnObj, true);
  showCupButton(leaving, -1.0f);
}

void CupDecorationScene::CupBtnPress(int cupNumber) {
  if (!inTable("cup", cupNumber, kCupCount)) return;
  SoundManager::Play(&SoundManager::LevelsBtnSound);
  cupSpriteNumber = cupNumber;
  if (IdleHand) IdleHand->point({DoneButton});
  if (eng::Animation* anim = CupAnimation.get()) anim->play("CupAnim");
  setPicture(AnimationCupSpriteChange.get(), kCupPath, cupNumber);
}

void CupDecorationScene::DoneTaskBtn() {
  ++doneBtnCount;
  if (doneBtnCount == 2) {
    SoundManager::Play(&SoundManager::NormalBtnSound);
    showDone(false);
    showPanel(0, false);
    showPanel(1, false);
    eng::logInfo("NextBtn");
    Show(NextBtn, true);
    if (IdleHand) IdleHand->point({});
    return;
  }
  // The cup last pressed is the one on screen (or about to be, at its change's event).
  CupNumber = cupSpriteNumber;
  TaskCompleteCelebration(engine());
  showDone(false);
  showPanel(0, false);
  showPanel(1, true);
  Show(leftBtnObj, false);
  Show(rightBtnObj, false);
  if (IdleHand && SelectionPanals.size() > 1 && SelectionPanals[1]) {
    std::vector<eng::Ref<GameObject>> creams;
    for (GameObject* c : SelectionPanals[1]->children()) creams.emplace_back(c);
    IdleHand->point(std::move(creams));
  }
}

void CupDecorationScene::CreamButtonPress(int CreamBtnNum) {
  if (!inTable("cream", CreamBtnNum, kCreamCount)) return;
  SoundManager::Play(&SoundManager::LevelsBtnSound);
  CupCreamColor = CreamBtnNum;
  if (IdleHand) IdleHand->point({DoneButton});
  showPanel(1, false);
  showDone(false);
  GameObject* cream = WippingCream.get();
  if (cream) cream->setLocalScale({0.0f, 0.0f});
  for (const auto& bottle : {WippingCreamBottle, WippingCreamBottleDefault})
    if (GameObject* b = bottle.get()) setPicture(b->get<eng::SpriteRenderer>(), kBottlePath, CreamBtnNum);
  if (cream) setPicture(cream->get<eng::SpriteRenderer>(), kCreamPath, CreamBtnNum);
  if (!WippingCreamBottleDefault) {
    eng::logError("CupDecorationScene: the cream bottle WippingCreamBottleDefault is missing; the cream goes on by itself");
    squirt();
    return;
  }
  eng::Sequence s(*this);
  s.dependsOn(WippingCreamBottleDefault)
      .tween(WippingCreamBottleDefault,
             [](eng::Tweener& tw, GameObject& bottle) -> eng::Tween& {
               return tw.move(bottle, kBottleWaiting, kFlyInSeconds).ease(eng::Ease::OutElastic, kFlyInElastic, kFlyInElastic);
             })
      .call([this] {
        GameObject& bottle = *WippingCreamBottleDefault;
        // The drop took the collider away with the drag: the next cream's bottle needs one again.
        if (!bottle.get<eng::Collider2D>()) bottle.add<eng::BoxCollider2D>();
        if (!bottle.get<CupDecorationSceneDrag>()) bottle.add<CupDecorationSceneDrag>();
        pointing("PointingAnimation");
      });
  engine().sequences.run(std::move(s));
}

void CupDecorationScene::CreamBottleWorking() {
  GameObject* over = WippingCreamBottle.get();
  if (!over || !WippingCreamBottleDefault) {
    eng::logError("CupDecorationScene: the cream bottle WippingCreamBottle is missing; the cream goes on by itself");
    squirt();
    return;
  }
  eng::Sequence s(*this);
  s.dependsOn(WippingCreamBottleDefault, WippingCreamBottle)
      .launch(WippingCreamBottleDefault, turnTo(kTurnDegrees, kTurnSeconds))
      .tween(WippingCreamBottleDefault, hopTo(over->position(), kHopPower, kHopSeconds))
      .call([this] {
        GameObject& bottle = *WippingCreamBottleDefault;
        bottle.setLocalRotation(0.0f);
        bottle.setPosition(kBottleAway);
        if (auto* sr = WippingCreamBottle->get<eng::SpriteRenderer>()) sr->setColor({1.0f, 1.0f, 1.0f, 1.0f});
        squirt();
      });
  engine().sequences.run(std::move(s));
}

void CupDecorationScene::squirt() {
  if (eng::Animation* anim = CupAnimation.get()) anim->play("WippingCreamBottleWithCream");
  SoundManager::Play(&SoundManager::CreamSound);
}

void CupDecorationScene::NextBtnPress() {
  SwitchScene(*this, &SoundManager::LevelsBtnSound, AllButons, "FinalDecorationScene");
}

}  // namespace game
