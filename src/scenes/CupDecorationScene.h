#pragma once
// The cup decoration scene's controller: a carousel of three cups, then the
// whipped creams, each squirted onto the rolls by dragging its bottle over
// the cup. Two Done presses close the two stages; Next leads on to the final
// decoration.
#include <string>
#include <vector>

#include "platform/motion/Animation.h"
#include "platform/motion/Sequencer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "scenes/IdleHint.h"

namespace game {

class CupDecorationScene : public eng::Component {
  RT_COMPONENT(CupDecorationScene)
 public:
  /// The cream picked last; written only by a cream choice, never reset, read by the final decoration.
  static int CupCreamColor;
  /// The cup confirmed by the first Done; written only there, never reset, read by the final decoration.
  static int CupNumber;
  /// Creams there are pictures for, numbered from 0.
  static constexpr int kCreamCount = 6;
  /// Fruits there are rolls for, numbered from 0.
  static constexpr int kFruitCount = 6;

  static constexpr const char* kCupPath = "CupDecorationScene/MainCup/Cup";
  static constexpr const char* kRollPath = "CupDecorationScene/CupRolls/Roll";
  static constexpr const char* kBottlePath = "CupDecorationScene/WippingCreamBottle/CreamBottle";
  static constexpr const char* kCreamPath = "CupDecorationScene/WhippingCream/Cream";

  CupDecorationScene();
  void readFields(eng::FieldReader& f) override;
  void start() override;

  /// The carousel's left arrow: the next cup.
  void LeftBtn();
  /// The carousel's right arrow: the cup before.
  void RightBtn();
  /// A cup button: the cup on screen changes to this one.
  void CupBtnPress(int cupNumber);
  /// A cream button: the bottle of that cream flies in.
  void CreamButtonPress(int CreamBtnNum);
  /// The Done button: closes the cup stage, then the cream stage.
  void DoneTaskBtn();
  /// The Next button: on to the final decoration.
  void NextBtnPress();
  /// The bottle reached the cup: it hops over it and the cream is squirted.
  void CreamBottleWorking();

  /// Plays `clip` on the pointing hint.
  void pointing(const char* clip);
  /// Shows or hides SelectionPanals[i] (an error when there is no such panel).
  void showPanel(size_t i, bool on);
  /// Shows or hides the Done button.
  void showDone(bool on);
  /// Puts picture `prefix`+n on the renderer; a missing picture keeps the one it has (the cache reports it).
  void setPicture(eng::SpriteRenderer* renderer, const std::string& prefix, int n) const;

  eng::Ref<eng::SpriteRenderer> Roll;
  std::vector<eng::Ref<eng::GameObject>> CupsButton;
  int cupCounter = 0;
  eng::Ref<eng::GameObject> PointingObject, leftBtnObj, rightBtnObj;
  eng::Ref<eng::Animation> CupAnimation;
  eng::Ref<eng::SpriteRenderer> AnimationCupSpriteChange, MainCupSpriteChange;
  int cupSpriteNumber = 0;
  eng::Ref<eng::GameObject> WippingCreamBottleDefault, WippingCreamBottle, WippingCream;
  std::vector<eng::Ref<eng::GameObject>> SelectionPanals;
  eng::Ref<eng::GameObject> DoneButton;
  int doneBtnCount = 0;
  eng::Ref<eng::GameObject> NextBtn;
  std::vector<eng::Ref<eng::Button>> AllButons;
  eng::Ref<IdleHint> IdleHand;  // the cup, the tick, a cream, the tick

 private:
  /// An arrow plays its waiting clip and takes presses, or stands still and takes none.
  static void arrowState(const eng::Ref<eng::GameObject>& arrow, bool usable);
  /// Shows only the cup button at cupCounter, sliding it in as cup `leaving` slides out
  /// `towards` (+1 right, -1 left).
  void showCupButton(int leaving, float towards);
  /// The cream clip and its sound; the clip's end brings the cream choice back.
  void squirt();

  std::vector<eng::Vec2> cupHomes_;  // where each cup button stands at rest
  eng::SequenceId slide_ = 0;
};

}  // namespace game
