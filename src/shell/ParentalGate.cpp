#include "shell/ParentalGate.h"

#include <algorithm>
#include <numeric>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Globals.h"
#include "shell/GameManager.h"
#include "shell/SceneObjects.h"
#include "shell/SoundManager.h"

namespace game {

RT_REGISTER_COMPONENT(ParentalGate)

namespace {

// Long enough to read the message, short enough not to keep a child waiting.
constexpr float kWrongSeconds = 1.2f;
constexpr float kOpenSeconds = 0.25f;
constexpr float kShakeOffset = 0.16f;
constexpr float kShakeSeconds = 0.06f;

eng::Ref<ParentalGate> openGate;

// Read-only for the driver: setting it would change nothing the gate checks.
const bool registered = eng::Globals::add(
    "ParentalGate.answer",
    {[] { return eng::Globals::Value(ParentalGate::Answer()); }, [](const eng::Globals::Value&) { return false; }});

/// The first `n` entries of a fresh shuffle of 0..9.
std::vector<int> shuffledDigits(eng::Random& random, int n) {
  std::vector<int> d(10);
  std::iota(d.begin(), d.end(), 0);
  for (int i = 0; i < n; ++i) std::swap(d[i], d[random.range(i, 10)]);
  d.resize(n);
  return d;
}

}  // namespace

eng::Ref<ParentalGate> ParentalGate::ask(const eng::Component& owner, std::function<void()> onPassed) {
  if (openGate) return nullptr;
  eng::Engine& e = owner.engine();
  eng::GameObject* o = e.scenes.instantiate("ParentalGate");
  ParentalGate* gate = o ? o->get<ParentalGate>() : nullptr;
  if (!gate) {
    // Fails closed: without its gate nothing behind it opens.
    eng::logError("ParentalGate: the template prefabs/ParentalGate.json gave no gate; nothing opened");
    if (o) e.world.destroy(*o);
    return nullptr;
  }
  openGate = eng::Ref<ParentalGate>(o);
  gate->open(eng::Guard(owner), std::move(onPassed));
  return openGate;
}

std::string ParentalGate::Answer() {
  std::string digits;
  if (ParentalGate* gate = openGate.get())
    for (int d : gate->answer_) digits += static_cast<char>('0' + d);
  return digits;
}

ParentalGate* ParentalGate::Shown() { return openGate.get(); }

ParentalGate::ParentalGate() {
  handler("GateKey", [this](int digit) { GateKey(digit); });
  handler("GateClose", [this] { GateClose(); });
}

void ParentalGate::readFields(eng::FieldReader& f) {
  f.read("Panel", Panel);
  f.read("SlotRow", SlotRow);
  f.read("Message", Message);
  f.read("Question", Question);
  f.read("SlotTexts", SlotTexts);
  f.read("Keys", Keys);
  f.read("KeyTexts", KeyTexts);
  f.read("CloseButton", CloseButton);
}

void ParentalGate::open(eng::Guard owner, std::function<void()> onPassed) {
  owner_ = std::move(owner);
  onPassed_ = std::move(onPassed);
  GameManager& gm = GameManager::Instance();
  forUiBefore_ = gm.ForUI;
  gm.ForUI = true;
  eng::Engine& e = engine();
  answer_ = shuffledDigits(e.random, kDigits);
  const std::vector<int> order = shuffledDigits(e.random, 10);
  for (size_t i = 0; i < Keys.size() && i < order.size(); ++i) {
    if (auto* b = Keys[i].get()) b->bind(&gameObject(), "GateKey", order[i]);
    if (i < KeyTexts.size())
      if (auto* t = KeyTexts[i].get()) t->setText(std::to_string(order[i]));
  }
  // The digits in words, in the grown-up's language: the question reads as one text in it.
  eng::Strings& strings = e.strings;
  std::string words, language = strings.language();
  for (int d : answer_) {
    const eng::Strings::Text word = strings.text("gate.number." + std::to_string(d));
    if (word.language != language) language = eng::Strings::kSource;
    words += (words.empty() ? "" : strings.text("gate.separator").text) + word.text;
  }
  if (auto* q = Question.get()) q->setText(words, language);
  for (auto& slot : SlotTexts)
    if (auto* t = slot.get()) t->setText("");
  Show(Message, false);
  Show(SlotRow, true);
  // Real time: the gate may open over a stopped game clock.
  if (auto* p = Panel.get()) {
    p->setLocalScale({0.9f, 0.9f});
    e.tweens.scale(*p, {1.0f, 1.0f}, kOpenSeconds).ease(eng::Ease::OutBack).unscaled();
  }
}

void ParentalGate::onDestroy() {
  // At the end of the frame, so the tap that closed the gate reaches nothing under it in the same frame.
  GameManager::Instance().ForUI = forUiBefore_;
}

void ParentalGate::GateKey(int digit) {
  if (closing_ || entered_ >= static_cast<int>(answer_.size())) return;
  if (digit != answer_[entered_]) return wrong();
  SoundManager::Play(&SoundManager::NormalBtnSound);
  if (entered_ < static_cast<int>(SlotTexts.size()))
    if (auto* t = SlotTexts[entered_].get()) t->setText(std::to_string(digit));
  if (++entered_ < static_cast<int>(answer_.size())) return;
  const std::function<void()> passed = std::move(onPassed_);
  const bool ownerThere = owner_.alive();
  close();
  if (ownerThere && passed) passed();
}

void ParentalGate::GateClose() {
  SoundManager::Play(&SoundManager::NormalBtnSound);
  close();
}

void ParentalGate::wrong() {
  closing_ = true;
  onPassed_ = nullptr;
  SoundManager::Play(&SoundManager::CardWrongMatch);
  for (auto& key : Keys)
    if (auto* b = key.get()) b->setInteractable(false);
  Show(SlotRow, false);
  Show(Message, true);
  eng::Engine& e = engine();
  if (auto* p = Panel.get())
    e.tweens.localMoveX(*p, p->localPosition().x + kShakeOffset, kShakeSeconds).loops(6, true).unscaled();
  e.scheduler.after(gameObject(), kWrongSeconds, [this] { close(); }, true).dependsOn(*this);
}

void ParentalGate::close() {
  closing_ = true;
  onPassed_ = nullptr;
  engine().world.destroy(gameObject());
}

}  // namespace game
