#include "minigames/CardsMatch.h"

#include <charconv>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/Tweener.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/Celebration.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(CardsMatch)

namespace {
constexpr size_t kCards = 12;
constexpr float kCompareWait = 0.2f;
constexpr float kSettleWait = 0.1f;
// A card turns over in two halves: its cover narrows to nothing ("CardAnim", first half), then its
// face widens from nothing; turning back, the face narrows once "CardAnimIdel" has shown the pair
// its while, then the cover widens. The whole turn fits before the compare.
constexpr float kHalfTurn = 0.1f;
constexpr float kFaceShown = 0.55f;
constexpr eng::Vec2 kEdgeOn{0.0f, 1.0f};
constexpr eng::Vec2 kFlat{1.0f, 1.0f};

eng::Sequence::MakeTween turnFace(eng::Vec2 to, float delay) {
  return [=](eng::Tweener& tw, eng::GameObject& o) -> eng::Tween& {
    return tw.scale(o, to, kHalfTurn).delay(delay).ease(eng::Ease::Linear);
  };
}
}  // namespace

// Its hint box is the editor field "Target", shown as soon as the cards are dealt.
CardsMatch::CardsMatch() : MiniGameFlow({"CardsMatchMiniGame", "Target", 0.0f, "CupDecorationScene"}) {}

void CardsMatch::start() {
  const bool ready = loadCards();
  beginFlow();
  if (ready) deal();
  GameStart = false;
}

bool CardsMatch::loadCards() {
  for (const std::string& name : engine().sprites.folder(kCardFolder))
    if (const eng::SpriteAsset* s = engine().sprites.get(std::string(kCardFolder) + "/" + name)) Puzzles.push_back(s);
  if (Puzzles.size() < kCards) {
    eng::logError(std::string("CardsMatch: sprites/") + kCardFolder + " holds " + std::to_string(Puzzles.size()) +
                  " pictures, twelve are needed; no cards are dealt");
    return false;
  }
  for (size_t i = 0; i < kCards; ++i) {
    Btns.push_back(Puzzles[i]);
    eng::GameObject* card = engine().world.find(std::to_string(i));
    if (!card) eng::logError("CardsMatch: the scene has no card object \"" + std::to_string(i) + "\"");
    pressB.emplace_back(card);
  }
  return true;
}

void CardsMatch::deal() {
  const size_t n = Btns.size();
  size_t a = 0;
  for (size_t round = 0; round < n; ++round) {
    if (a == n / 2) a = 0;
    GamePuzzle.push_back(Puzzles[a]);
    Shuffle(GamePuzzle, engine());
    gameGuesses = static_cast<int>(GamePuzzle.size() / 2);
    ++a;
  }
  for (size_t i = 0; i < GamePuzzle.size(); ++i)
    if (eng::GameObject* card = engine().world.find(std::to_string(i)))
      if (auto* sr = card->get<eng::SpriteRenderer>()) sr->setSprite(GamePuzzle[i]);
}

void CardsMatch::Shuffle(std::vector<const eng::SpriteAsset*>& list, eng::Engine& engine) {
  const int m = static_cast<int>(list.size());
  for (int index = 0; index < m; ++index) {
    const eng::SpriteAsset* item = list[static_cast<size_t>(index)];
    const int j = engine.random.range(index, m);
    list[static_cast<size_t>(index)] = list[static_cast<size_t>(j)];
    list[static_cast<size_t>(j)] = item;
  }
}

std::string CardsMatch::PictureName(const eng::SpriteAsset* sprite) {
  if (!sprite) return {};
  const size_t slash = sprite->path.rfind('/');
  return slash == std::string::npos ? sprite->path : sprite->path.substr(slash + 1);
}

void CardsMatch::startPlay() {
  GameStart = true;
  for (const auto& card : pressB)
    if (eng::GameObject* o = card.get()) o->add<eng::BoxCollider2D>();
}

void CardsMatch::update(float) {
  if (!GameStart || !engine().input.pointerWentDown()) return;
  const eng::Camera* cam = engine().mainCamera();
  if (!cam) return;
  const eng::Vec2 p = cam->screenToWorld(engine().input.pointerPosition());
  const auto hits = engine().physics.overlapPoint(engine().world, p);
  if (hits.empty() || hits.front()->gameObject().tag() != "Cards") return;
  const std::string& name = hits.front()->gameObject().name();
  int index = -1;
  std::from_chars(name.data(), name.data() + name.size(), index);
  if (index < 0 || index >= static_cast<int>(GamePuzzle.size())) return;
  if (!FirstGuess) {
    FirstGuess = true;
    FirstGuessIndex = index;
    FirstGuessPuzzle = PictureName(GamePuzzle[static_cast<size_t>(index)]);
    setCollider(index, false);
    open(index);
    SoundManager::Play(&SoundManager::NormalBtnSound);
    cover(index, "CardAnim");
    return;
  }
  if (SecondGuess) return;  // a compare is running
  SecondGuess = true;
  SecondGuessIndex = index;
  SoundManager::Play(&SoundManager::NormalBtnSound);
  setCollider(index, false);
  SecondGuessPuzzle = PictureName(GamePuzzle[static_cast<size_t>(index)]);
  open(index);
  cover(index, "CardAnim");
  ChekIfThePuzzleMatch();
}

void CardsMatch::open(int index) {
  eng::GameObject* card = engine().world.find(std::to_string(index));
  if (!card) return;
  if (auto* sr = card->get<eng::SpriteRenderer>()) sr->setSprite(GamePuzzle[static_cast<size_t>(index)]);
  // A face still narrowing from the last turn back would end after this widening and leave the
  // card edge-on for good: this turn is the one that counts.
  engine().tweens.kill(*card);
  card->setLocalScale(kEdgeOn);
  eng::Sequence s(*this);
  s.tween(eng::Ref<eng::GameObject>(card), turnFace(kFlat, kHalfTurn));
  engine().sequences.run(std::move(s));
}

eng::Animation* CardsMatch::coverOf(int index) {
  eng::GameObject* top = engine().world.find("CardTop" + std::to_string(index));
  return top ? top->get<eng::Animation>() : nullptr;
}

void CardsMatch::cover(int index, const char* state) {
  eng::Animation* anim = coverOf(index);
  if (!anim) return;
  anim->setEnabled(true);
  anim->play(state);
}

void CardsMatch::setCollider(int index, bool on) {
  if (eng::GameObject* card = pressB[static_cast<size_t>(index)].get())
    if (auto* box = card->get<eng::BoxCollider2D>()) box->setEnabled(on);
}

void CardsMatch::ChekIfThePuzzleMatch() {
  // The two names cannot change while the compare runs: taps wait for its end.
  eng::Sequence s(*this);
  s.wait(kCompareWait);
  if (FirstGuessPuzzle == SecondGuessPuzzle) s.wait(kSettleWait).call([this] { keepPair(); });
  else s.call([this] { turnBack(); });
  s.wait(kSettleWait).call([this] { endCompare(); });
  engine().sequences.run(std::move(s));
}

void CardsMatch::turnBack() {
  VibrationPulse(engine());
  SoundManager::Play(&SoundManager::CardWrongMatch);
  // A card takes taps again only once its cover has closed: while the cover waits and folds back
  // the face is still in sight, and a tap would open it again from closed.
  for (const int index : {FirstGuessIndex, SecondGuessIndex}) {
    eng::Sequence s(*this);
    if (eng::Animation* anim = coverOf(index)) {
      anim->setEnabled(true);
      if (eng::GameObject* card = pressB[static_cast<size_t>(index)].get())
        s.launch(eng::Ref<eng::GameObject>(card), turnFace(kEdgeOn, kFaceShown));
      s.play(eng::Ref<eng::Animation>(anim->gameObject()), "CardAnimIdel");
    }
    s.call([this, index] { closed(index); });
    engine().sequences.run(std::move(s));
  }
}

void CardsMatch::closed(int index) {
  // The face lies flat again under the closed cover, as when dealt: its collider scales with it,
  // and an edge-on face would take no finger.
  if (eng::GameObject* card = pressB[static_cast<size_t>(index)].get()) {
    engine().tweens.kill(*card);
    card->setLocalScale(kFlat);
  }
  setCollider(index, true);
}

void CardsMatch::keepPair() {
  setCollider(FirstGuessIndex, false);
  setCollider(SecondGuessIndex, false);
  SoundManager::Play(&SoundManager::CardCorrectMatch);
  ChekIfTheGameIsFinished();
}

void CardsMatch::endCompare() {
  SecondGuess = false;
  FirstGuess = false;
}

void CardsMatch::ChekIfTheGameIsFinished() {
  ++CountCorrectGesses;
  if (CountCorrectGesses != gameGuesses) return;
  eng::logInfo("Game Complete");
  TaskCompleteCelebration(engine(), false);
  rate();
  showFinalPopup();
}

}  // namespace game
