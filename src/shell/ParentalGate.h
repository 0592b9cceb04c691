#pragma once
// The parental gate: a check a grown-up passes in seconds and a small child
// does not pass by chance, shown before anything that leaves the game (the
// store link) or deletes something the player made.
//
// The check: three different digits written in words ("seven, two, five"),
// tapped on a keypad of 0-9 whose keys are shuffled at every opening (so no
// position can be learnt). The first wrong key closes the gate, so random
// tapping passes with probability (1/10)^3 = 1/1000 per opening, and every
// opening costs the child a new tap on the button that opened it.
//
// Use:
//   ParentalGate::ask(*this, [this] { engine().device.openUrl(link); });
// `onPassed` runs once, in the frame of the last correct key, and only if the
// asking component is still there; a wrong key, the close button and the back
// key close the gate and run nothing. While the gate is open, the scene's
// input is blocked (a dim that takes every tap, the template's claim on the
// pointer, and GameManager::ForUI, which it sets back to what it was when it
// closes). The automation driver reads
// the digits asked for through the global "ParentalGate.answer" ("725"; ""
// while no gate is open) and taps them with `click` on handler "GateKey",
// arg = the digit.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Guard.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace game {

class ParentalGate : public eng::Component {
  RT_COMPONENT(ParentalGate)
 public:
  /// How many digits a grown-up taps.
  static constexpr int kDigits = 3;

  /// Opens the gate over the scene of `owner`; `onPassed` runs only once the right digits were tapped and
  /// only while `owner` is there. Null (nothing opened, nothing run) while another gate is open.
  static eng::Ref<ParentalGate> ask(const eng::Component& owner, std::function<void()> onPassed);
  /// The digits the open gate asks for, "" while none is open.
  static std::string Answer();
  /// The open gate, or null.
  static ParentalGate* Shown();

  ParentalGate();
  void readFields(eng::FieldReader& f) override;
  void onDestroy() override;

  /// A key of the keypad: the digit it shows.
  void GateKey(int digit);
  /// The close button (and the back key): back to where the player was, nothing opened.
  void GateClose();

  eng::Ref<eng::GameObject> Panel, SlotRow, Message;
  eng::Ref<eng::Label> Question;
  std::vector<eng::Ref<eng::Label>> SlotTexts, KeyTexts;
  std::vector<eng::Ref<eng::Button>> Keys;
  eng::Ref<eng::Button> CloseButton;

 private:
  /// Draws new digits and a new key order, and shows them.
  void open(eng::Guard owner, std::function<void()> onPassed);
  void wrong();
  void close();

  std::vector<int> answer_;
  int entered_ = 0;
  bool closing_ = false;
  bool forUiBefore_ = false;
  eng::Guard owner_;
  std::function<void()> onPassed_;
};

}  // namespace game
