#pragma once
// The last scene of a dessert: the cup, roll and cream chosen earlier make the
// dessert, the player tops it from six categories (kToppingCategories), then
// eats it bite by bite, refills it or starts the next dessert.
#include <array>
#include <optional>
#include <vector>

#include "platform/motion/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "scenes/IdleHint.h"
#include "scenes/ToppingCategory.h"

namespace game {

class FinalDecorationScene : public eng::Component {
  RT_COMPONENT(FinalDecorationScene)
 public:
  /// One category's part of the scene: its row of the table names the fields.
  struct Topping {
    eng::Ref<eng::SpriteRenderer> atLanding, atPress;
    int chosen = 0;  // the item chosen last
    std::vector<eng::Ref<eng::Button>> buttons;
  };

  FinalDecorationScene();
  void readFields(eng::FieldReader& f) override;
  void start() override;

  /// A side bar button: opens the panel of category `DecoNum`.
  void DecorationButton(int DecoNum);
  /// An item button of category `category` (the table's row), passing its item number.
  void ItemBtn(size_t category, int item);
  /// The cup's clip of `category` reached the cream: the item lands.
  void ItemLanded(size_t category);
  /// The cup's clip of `category` is over: its item buttons work again.
  void ItemReleased(size_t category);
  /// The hint's event: the dessert can be bitten.
  void ShowBiteButton();
  /// Closes the open category.
  void DoneBtnPress();
  /// Decorating is finished: the hint invites the first bite.
  void FinalDoneButtonPress();
  /// One bite.
  void BiteEatBtn();
  /// Every bite undone, one mark after the other from the last.
  void RefillBtnPress();
  /// On to the next dessert.
  void ReplayBtnPress();

  eng::Ref<eng::SpriteRenderer> MainCup, Roll, Cream;
  eng::Ref<eng::GameObject> UiPanel, sideBarPanal;
  std::vector<eng::Ref<eng::GameObject>> SubSelectionPanal;
  eng::Ref<eng::GameObject> DoneBtn;
  std::array<Topping, kToppingCategories.size()> toppings;
  eng::Ref<eng::Animation> CupAnimation;
  eng::Ref<eng::GameObject> FinalDoneButton, BiteButton;
  std::vector<eng::Ref<eng::GameObject>> BiteObjects;
  int BiteCounter = 0;
  eng::Ref<eng::GameObject> tapToEat, RefillBtn, ReplayBtn;
  std::vector<eng::Ref<eng::Button>> AllButons;
  eng::Ref<IdleHint> IdleHand;  // the side bar, an item, the tick, the big tick
  eng::Ref<eng::GameObject> PhotoBtn;  // the camera (DessertPhoto), shown once the dessert is done

 private:
  /// The picture at `prefix` + `number`, or at `prefix` + 0 with an error when there is none.
  const eng::SpriteAsset* numbered(const char* prefix, int number, const char* what);
  /// The steps of the refill, from mark `from` down to the first.
  void EatingBiteReset(int from);

  // The category whose item is on its way down, and whether it has landed. The cup plays one
  // clip at a time: another category's clip would swallow this one's events.
  std::optional<size_t> arriving_;
  bool landed_ = false;
};

}  // namespace game
