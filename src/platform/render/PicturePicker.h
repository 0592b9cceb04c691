#pragma once
// The picture each sprite of a frame is drawn with, from the top-most opaque one that fills the
// screen (the splash, a full-screen backdrop) up: everything under that is hidden.
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FramePlacer.h"

namespace eng {

class SpritePictures;
struct SpritePicture;

class PicturePicker {
 public:
  /// Picks the pictures of a frame drawn on screen. Answers whether each is ready; when one is
  /// not, told to wait, it waits for those pictures (and picks again) instead.
  bool pickScreen(SpritePictures& sprites, const std::vector<DrawItem>& items, const FramePlacer::View& v, bool wait);
  /// Picks the picture of every item, all in the world at `ppu` pixels a unit, waiting for any not ready.
  void pickAll(SpritePictures& sprites, const std::vector<DrawItem>& items, float ppu);
  /// By draw item: its sprite's picture (null: none, or not a sprite).
  const std::vector<SpritePicture*>& pictures() const { return pictures_; }
  /// The first item drawn: the one that hides all under it (0: none does).
  size_t first() const { return first_; }
  /// That item's picture covers the whole screen: nothing need be cleared under it.
  bool covered() const { return covered_; }

 private:
  /// Looks up item i's picture at `ppu` pixels a unit; answers it when ready to show.
  SpritePicture* pick(SpritePictures& sprites, const DrawItem& it, size_t i, float ppu);
  void pickOnce(SpritePictures& sprites, const std::vector<DrawItem>& items, const FramePlacer::View& v);

  std::vector<SpritePicture*> pictures_;
  std::vector<char> picked_;
  std::vector<const SpriteAsset*> notReady_;
  size_t first_ = 0;
  bool covered_ = false;
  const SpriteAsset* cover_ = nullptr;  // the top-most picture that may fill the screen, not ready yet
  bool waitSteps_ = false;              // a swelling sprite whose step's picture is being made is not ready
};

}  // namespace eng
