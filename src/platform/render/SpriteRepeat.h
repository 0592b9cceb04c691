#pragma once
// Repeats its object's sprite side by side, left and right of it, as far as
// the game's frame shows: a strip of scenery (a vine, the ground) made for a
// phone's width reaches the edges of a wider screen. The copies are drawn
// with the sprite renderer's picture, colour and order; the object's children
// (the fruit on a vine) are not repeated.
#include "platform/render/Graphic.h"

namespace eng {

class SpriteRepeat : public Graphic {
  RT_COMPONENT(SpriteRepeat)
 public:
  void collect(DrawList& list) const override;
  Vec2 localSize() const override;
};

}  // namespace eng
