#pragma once
// Draws one placed item into the renderer's target, inside an area of it.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FramePlacer.h"

namespace eng {

class SpriteTexels;

class ItemDrawer {
 public:
  /// What the items are drawn with: the renderer, and the window or surface under it.
  void attach(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* target) {
    if (renderer != renderer_) turnedTex_ = nullptr;  // went with its renderer
    window_ = window, renderer_ = renderer, target_ = target;
  }
  /// The texels sprites turned or flipped by hand are read from (null: none are).
  void setTexels(SpriteTexels* texels) { texels_ = texels; }
  /// Draws the item where placed, inside `area` of the picture.
  void draw(const DrawItem& it, const FramePlacer::Placed& p, const FrameDamage::Box& area) const;

 private:
  void drawTexture(const DrawItem& it, const FramePlacer::Placed& p, const FrameDamage::Box& area) const;
  void drawRect(const FramePlacer::Placed& p, const FrameDamage::Box& area) const;
  /// A turned or flipped sprite blended straight into a software screen's pixels, where it can be.
  bool turnByHand(const DrawItem& it, const FramePlacer::Placed& p, const FrameDamage::Box& area) const;
  /// The pixels a software renderer draws into, where they can be written directly.
  SDL_Surface* softwareTarget() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;
  SpriteTexels* texels_ = nullptr;
  // A turned sprite drawn off the screen: its samples, and the picture they are drawn from, kept
  // from one to the next.
  mutable std::vector<uint32_t> turnedPixels_;
  mutable SDL_Texture* turnedTex_ = nullptr;
};

}  // namespace eng
