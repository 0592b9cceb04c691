#pragma once
// Render groups with a mask (an eraser, a layer drawn atop) drawn as one picture each, at their
// first drawn part's place in the order, made again only when one of their parts changed, and then
// only the layer that changed, and the picture only where that layer's pixels did (a bite growing).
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
  /// A part of a group as last drawn: its look and its box in the group's picture.
  struct Part {
    uint64_t look = 0;
    SDL_Rect box{};
  };
  struct Picture {
    const void* group = nullptr;
    SDL_Rect rect{};
    uint64_t look = 0;
    SDL_Texture* tex = nullptr;
    uint64_t usedAt = 0;
    // Each layer's look and pixels as last drawn (RGBA; the eraser's alpha alone): a layer whose
    // parts did not change is not drawn again.
    uint64_t layerLook[3] = {0, 0, 0};
    std::vector<Part> parts[3];
    std::vector<uint8_t> layers[3];
  };
  using Pictures = std::vector<Picture>;

  /// The groups' parts are placed by `placer` and drawn by `drawer`.
  MaskedGroups(FramePlacer& placer, const ItemDrawer& drawer) : placer_(placer), drawer_(drawer) {}
  MaskedGroups(const MaskedGroups&) = delete;
  MaskedGroups& operator=(const MaskedGroups&) = delete;

  void attach(SDL_Renderer* renderer);
  /// Frees the memory groups are made again with.
  void dropScratch();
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
  bool drawGroup(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, const uint64_t (&looks)[3], Picture& g);
  /// Draws one layer of a group inside `area` of its picture, into the render target; answers
  /// where it drew.
  SDL_Rect drawLayer(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, int layer, const Picture& g,
                 const SDL_Rect& area);
  /// Reads `area` of the render target back into `layer` (`w` pixels a row, `bytes` a pixel: 4 for
  /// all of it, 1 for its alpha).
  bool store(const SDL_Rect& area, int bytes, std::vector<uint8_t>& layer, int w);
  /// Makes the picture's pixels inside `area` from its layers.
  bool combine(Picture& g, const SDL_Rect& area);

  FramePlacer& placer_;
  const ItemDrawer& drawer_;
  SDL_Renderer* renderer_ = nullptr;
  Pictures screen_;
  // Kept from one group drawn to the next, so drawing one again asks for no fresh memory.
  std::vector<uint8_t> read_, out_;  // a band of a layer read back; of the picture's pixels made again
  std::vector<int> groupOf_;    // by draw item: its group's picture, -1 none
  std::vector<char> groupLead_;  // by draw item: it draws its group's picture
};

}  // namespace eng
