#pragma once
// The roll-making scene's controller: the player paints a chosen syrup over the
// mix sheet, presses done, then drags the scraper onto the sheet five times;
// each pass turns one strip of the sheet into a roll.
#include <memory>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "scenes/IdleHint.h"

namespace eng {
class PixelTexture;
}

namespace game {

class RollMakingScene : public eng::Component {
  RT_COMPONENT(RollMakingScene)
 public:
  /// Where the scraper waits between passes (world).
  static constexpr eng::Vec2 kScraperHome{3.91f, 0.9f};

  RollMakingScene();
  void readFields(eng::FieldReader& f) override;
  void start() override;
  /// The done-button check.
  void update(float dt) override;

  /// Bound to each syrup bottle with its index: the canvas starts over with that syrup.
  void SyrupBtn(int syrupNum);
  /// Bound to the done button: the canvas gives way to the whole syrup and the scraper slides in.
  void doneBtn();
  /// The scraper reached the rolling area: the next pass plays.
  void ScraperAnimationPlay();
  /// A pass ended: the scraper comes back, or after the fifth the next button shows.
  void AgainScraperDrag();
  /// Bound to the next button: on to the card game.
  void NextBtnPress();
  /// Shows finished roll `k` with its syrup.
  void showRoll(int k);

  /// Plays `clip` on the hand pointer.
  void hint(const char* clip);

  eng::Ref<eng::SpriteRenderer> MainCreamLayer;
  std::vector<eng::Ref<eng::SpriteRenderer>> ScraperCreamLayers, FinalRollLayers;
  /// The syrup swirled into each finished roll: the chosen syrup's picture, shown with its roll.
  std::vector<eng::Ref<eng::SpriteRenderer>> RollSyrupLayers;
  /// The bowl of the fruit on the counter.
  eng::Ref<eng::SpriteRenderer> FruitBowl;
  /// The syrup bottles; each is a button bound to SyrupBtn with its index.
  std::vector<eng::Ref<eng::GameObject>> SyrupBottles;
  eng::Ref<eng::SpriteRenderer> Syrup;
  /// The syrup canvas (Masking, MaskingHandler, MeshQuad).
  eng::Ref<eng::GameObject> maskingSyrup;
  bool maskingComplete = false;
  eng::Ref<eng::GameObject> SyrupPanal, doneBtton, DottedLines, HandPointingObj, ScraperDragable;
  /// One animated scraper per pass; child 0 is the scraped strip it leaves behind.
  std::vector<eng::Ref<eng::GameObject>> Scrapers;
  int ScraperCounter = 0;
  std::vector<eng::Ref<eng::GameObject>> finalRolls;
  int SelectedFlavorNumber = 0;
  eng::Ref<eng::GameObject> NextBtn;
  std::vector<eng::Ref<eng::Button>> AllButons;
  eng::Ref<IdleHint> IdleHand;  // the syrups, then the done button

 private:
  /// Puts the fruit's sheet, blade and roll pictures in place; a missing one keeps the scene's own.
  void loadFruitSprites();
  /// Canvas painting and its collider (the pointer rays) on or off.
  void canvasTouch(bool on);
  /// The syrup picture's pixels, read once per syrup; a plain syrup when it cannot be read.
  std::shared_ptr<eng::PixelTexture> syrupTexture(int syrupNum);

  std::vector<std::shared_ptr<eng::PixelTexture>> syrupTextures_;
  bool plainSyrup_ = false;  // the chosen syrup has no picture: the sheet keeps the plain one it painted
};

}  // namespace game
