#pragma once
// The fruit selection: six entries; the choice holds for the whole dessert
// and decides the next scene.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace eng {
class Sequence;
}

namespace game {

class FruitsSelectionScene : public eng::Component {
  RT_COMPONENT(FruitsSelectionScene)
 public:
  /// The chosen fruit, 0 to 5; kept across every later scene until the next choice.
  static int SelectFlavourNumber;
  /// The scene each choice leads to, by number.
  static const char* const kNextScene[6];

  FruitsSelectionScene();
  void readFields(eng::FieldReader& f) override;
  void start() override;
  void FruitsBtnPress(int Num);

  std::vector<eng::Ref<eng::Button>> AllButons;

 private:
  /// Locks the buttons; the chosen tile hops and stays bright while the other tiles dim.
  void answer(int Num);
  void dim(eng::Sequence& s, eng::GameObject& o);
};

}  // namespace game
