#pragma once
// Where each item of a frame lands on screen and how it looks there, and so what of the screen
// differs from the last frame drawn.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/TextCache.h"
#include "platform/render/TurnedPictures.h"
#include "platform/core/ScreenLayout.h"

namespace eng {

class Camera;
class SpritePictures;
struct SpritePicture;

class FramePlacer {
 public:
  // Where the items of one picture land: the screen through the main camera, or an offscreen
  // picture centred on the world point `centre`.
  struct View {
    Vec2 size;
    float uiPpu = 1.0f, worldPpu = 1.0f;
    const Camera* cam = nullptr;
    std::optional<Vec2> centre;
    ScreenLayout layout;
    Vec2 toPixels(bool ui, Vec2 p) const;
  };

  // Where and how a draw item lands on screen this frame.
  struct Placed {
    bool drawn = false;
    FrameDamage::Box box;
    uint64_t look = 0;
    bool clipsExactly = false;
    Vec2 c, end;
    float ppu = 1.0f, W = 0.0f, H = 0.0f;
    SDL_Color col{};
    SDL_FRect dst{};
    SDL_Rect src{}, exactRect{};
    SDL_FPoint pivot{};
    SDL_Texture* tex = nullptr;
    TextCache::Entry* text = nullptr;
    bool opaque = false, whole = true, exact = false;
    bool byHand = false;  // the dark layer may be blended straight into the screen's pixels
    FrameDamage::Box cover;  // on screen, the pixels it paints opaque (empty: none)
    int flip = 0;
    uint64_t serial = 0;  // the sprite picture's
  };

  /// Items at a steady turn or flip are drawn with pictures made so by `turned`.
  explicit FramePlacer(TurnedPictures& turned) : turned_(turned) {}

  /// Places the items from `first` on, each with its picture (by item), drawn in frame `frame`;
  /// answers their shapes, for the damage.
  std::vector<FrameDamage::Shape> place(const std::vector<DrawItem>& items, size_t first,
                                        const std::vector<SpritePicture*>& pictures, const View& v,
                                        SpritePictures& sprites, TextCache& texts, uint64_t frame);
  /// By draw item, as last placed.
  std::vector<Placed>& placed() { return placed_; }
  /// Compares the shapes with the last frame drawn's; `scene` folds in whatever else decides
  /// the whole picture (a change of it redraws everything).
  void diff(std::vector<FrameDamage::Shape> shapes, uint64_t scene, Vec2 size);
  FrameDamage& damage() { return damage_; }

 private:
  void placeOne(const DrawItem& it, SpritePicture* picture, const View& view, Placed& p);
  void placeText(const DrawItem& it, Placed& p, uint64_t look);
  void placeSprite(const DrawItem& it, SpritePicture* picture, Placed& p, uint64_t look);

  /// A whole sprite picture at a steady turn or flip: drawn with one made so, unscaled.
  void placeTurned(const DrawItem& it, const SpritePicture& picture, Placed& p);

  TurnedPictures& turned_;
  std::vector<Placed> placed_;
  FrameDamage damage_;
  uint64_t sceneLook_ = 0;  // the last frame's clear, screen size and pictures
  // The frame being placed.
  SpritePictures* sprites_ = nullptr;
  TextCache* texts_ = nullptr;
  uint64_t frame_ = 0;
};

}  // namespace eng
