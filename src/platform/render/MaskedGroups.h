#pragma once
// Render groups with a mask (an eraser, a layer drawn atop) drawn as one picture each, at their
// first drawn part's place in the order, made again only when one of their parts changed.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FrameDamage.h"

namespace eng {

class FramePlacer;
class ItemDrawer;

class MaskedGroups {
 public:
  struct Picture {
    const void* group = nullptr;
    SDL_Rect rect{};
    uint64_t look = 0;
    SDL_Texture* tex = nullptr;
    uint64_t usedAt = 0;
  };
  using Pictures = std::vector<Picture>;

  /// The groups' parts are placed by `placer` and drawn by `drawer`.
  MaskedGroups(FramePlacer& placer, const ItemDrawer& drawer) : placer_(placer), drawer_(drawer) {}
  MaskedGroups(const MaskedGroups&) = delete;
  MaskedGroups& operator=(const MaskedGroups&) = delete;

  void attach(SDL_Renderer* renderer);
  /// Frees the layers groups are drawn from; before the renderer goes.
  void dropLayers();
  /// After the items from `first` on are placed in frame `frame`: each group with a mask drawn
  /// becomes one picture in `held`, made again only when one of its parts moved or changed.
  void compose(const std::vector<DrawItem>& items, size_t first, Vec2 size, Pictures& held, uint64_t frame);
  /// Draws item i where placed, or its group's picture for the group's lead, nothing for another part.
  void drawPart(const std::vector<DrawItem>& items, size_t i, const Pictures& held, const FrameDamage::Box& area) const;
  /// The screen's pictures, kept while their groups look the same.
  Pictures& screen() { return screen_; }
  /// Destroys the pictures' textures and forgets them.
  static void release(Pictures& held);

 private:
  /// Each drawn group with a mask, with its parts in draw order.
  std::vector<std::pair<const void*, std::vector<size_t>>> maskedGroups(const std::vector<DrawItem>& items, size_t first) const;
  /// Draws the group's parts of one mask layer into the bound target, over clear pixels.
  void drawLayer(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, const Picture& g,
                 DrawItem::Mask layer) const;
  /// Reads the bound target a band of rows at a time and applies each band to the picture's pixels.
  bool applyLayer(const Picture& g, void (*apply)(uint8_t*, const uint8_t*, size_t));
  bool drawGroup(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, Picture& g);

  FramePlacer& placer_;
  const ItemDrawer& drawer_;
  SDL_Renderer* renderer_ = nullptr;
  Pictures screen_;
  // Kept from one group drawn to the next, so drawing one again asks for no fresh memory: the
  // picture being made, and a band of a mask layer (the eraser's, then the one drawn atop) applied to it.
  std::vector<uint8_t> picture_, band_;
  std::vector<int> groupOf_;    // by draw item: its group's picture, -1 none
  std::vector<char> groupLead_;  // by draw item: it draws its group's picture
};

}  // namespace eng
