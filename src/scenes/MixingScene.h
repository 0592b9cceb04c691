#pragma once
// The mixing scene's controller: brings each ingredient in on the side shelf,
// hands it to the player, and runs its task as a sequence once it is dropped
// onto the plate.
#include <vector>

#include "platform/motion/Sequence.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace game {

class MixingScene : public eng::Component {
  RT_COMPONENT(MixingScene)
 public:
  MixingScene();
  void readFields(eng::FieldReader& f) override;
  void start() override;

  /// The lid is off: the milk bottle becomes the current tool.
  void MilkBottleDrag();
  /// The milk bottle reached its pouring position.
  void MilkBottleWorking();
  /// The sugar bowl reached its pouring position.
  void SugarBowlWorking();
  /// The fruit bowl reached its pouring position: its pieces scatter over the plate.
  void FruitsBowlWorking();
  /// The flavour bottle reached its pouring position.
  void FlavourBottleWorking();
  /// The mix is done: the scraper leaves and the next button appears.
  void ScraperBackMove();
  /// Bound to the next button: on to the roll making.
  void NextBtnPress();

  /// Plays `clip` on the hand pointer.
  void hint(const char* clip);
  /// Plays `clip` on the scraper.
  void scraperClip(const char* clip);

  eng::Ref<eng::GameObject> SideShelf, milkBottle, MilkLayer, SugarBowl, SugarLayer, TrayItems, HandPointingObj;
  /// The scraper; child 0 is the mix on its blade.
  eng::Ref<eng::GameObject> Scraper, NextBtn;
  /// The finished mix, fading in and then growing while the player stirs.
  eng::Ref<eng::SpriteRenderer> FinalLayer;
  std::vector<const eng::SpriteAsset*> ScraperLayers, FinalLayerSprite;
  /// One fruit bowl per fruit number; child 0 is the bowl, the others its pieces.
  std::vector<eng::Ref<eng::GameObject>> Fruits;
  /// One flavour bottle per fruit number; child 0 is its cap, child 1 its syrup stream.
  std::vector<eng::Ref<eng::GameObject>> Flavours;
  eng::Ref<eng::SpriteRenderer> FlavourLayer;
  std::vector<const eng::SpriteAsset*> FlavorLayerSprite;
  /// The flavour bottles' places on the shelf, taken at scene start.
  std::vector<eng::Vec2> FlavoursBottlesPositions;
  std::vector<eng::Ref<eng::Button>> AllButons;
  int FruitCounter = 0;

 private:
  /// The steps that slide the shelf in.
  void shelfIn(eng::Sequence& s) const;
  /// The steps that slide the shelf out.
  void shelfOut(eng::Sequence& s) const;
  /// This visit's entry of a per-fruit array; reads null when there is none.
  eng::Ref<eng::GameObject> fruitEntry(const std::vector<eng::Ref<eng::GameObject>>& entries) const;
  /// The last steps of the flavour task: the scraper comes in on its own.
  void ScraperMove(eng::Sequence& s);
  /// The steps that put the used tool away and bring the next one in on the shelf with its hint.
  void nextTool(eng::Sequence& s, eng::Ref<eng::GameObject> used, eng::Ref<eng::GameObject> tool, const char* hintClip);
};

}  // namespace game
