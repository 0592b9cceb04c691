#pragma once
// What the graphics of a frame ask to draw, before sorting. Positions and
// sizes are in the units of their layer (world, or the UI layer).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

struct SpriteAsset;
class Label;
class PixelTexture;

struct DrawItem {
  enum class Kind { Sprite, Text, Rect, Texture, Line };
  Kind kind = Kind::Sprite;
  bool ui = false;
  int order = 0;
  uint32_t seq = 0;
  const SpriteAsset* sprite = nullptr;
  const Label* label = nullptr;
  Vec2 center;
  Vec2 size;  // full size before cropping
  float rotation = 0.0f;
  Color color;
  // Visible part of the picture, 0..1 from the left and from the bottom.
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  bool flipX = false;
  // Texture: the CPU-side texture drawn over the rectangle (row 0 at the bottom).
  const PixelTexture* texture = nullptr;
  // Line: from center to end; size holds the start and end widths, color and endColor the ends' colours.
  Vec2 end;
  Color endColor;
  // The RenderGroup it is drawn in (none: null), and how it masks that group's picture.
  enum class Mask : uint8_t { None, Erase, Atop };
  const void* group = nullptr;
  Mask mask = Mask::None;
  // Under an idle swell (Breathe): drawn at sizes that come and go about one size, so its pictures
  // are made at fixed steps of it and each step is a plain copy.
  bool swells = false;
  // Which graphic pushed it, and its place among that graphic's items: the same thing frame to frame.
  const void* source = nullptr;
  uint32_t part = 0;
};

class DrawList {
 public:
  void push(DrawItem item) {
    item.ui = ui_;
    item.seq = seq_++;
    item.group = group_;
    item.swells = swells_;
    item.source = source_;
    item.part = part_++;
    items_.push_back(item);
  }
  void setUiLayer(bool ui) { ui_ = ui; }
  void setSwelling(bool swells) { swells_ = swells; }
  /// The graphic whose items come next.
  void setSource(const void* source) {
    source_ = source;
    part_ = 0;
  }
  void setGroup(const void* group) { group_ = group; }
  std::vector<DrawItem>& items() { return items_; }
  void clear() {
    items_.clear();
    seq_ = 0;
    source_ = nullptr;
    part_ = 0;
  }

 private:
  std::vector<DrawItem> items_;
  bool ui_ = false;
  const void* group_ = nullptr;
  bool swells_ = false;
  const void* source_ = nullptr;
  uint32_t part_ = 0;
  uint32_t seq_ = 0;
};

}  // namespace eng
