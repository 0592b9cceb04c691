#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace eng {

namespace {

bool same(const FrameDamage::Shape& a, const FrameDamage::Shape& b) {
  return a.look == b.look && a.clipsExactly == b.clipsExactly && a.box.x0 == b.box.x0 && a.box.y0 == b.box.y0 &&
         a.box.x1 == b.box.x1 && a.box.y1 == b.box.y1;
}

bool inside(const FrameDamage::Box& a, const FrameDamage::Box& outer) {
  return a.x0 >= outer.x0 && a.y0 >= outer.y0 && a.x1 <= outer.x1 && a.y1 <= outer.y1;
}

FrameDamage::Box joined(const FrameDamage::Box& a, const FrameDamage::Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Beyond this many separate areas, or this share of the screen, one full redraw is cheaper.
constexpr size_t kMaxBoxes = 12;
constexpr float kMaxShare = 0.6f;
constexpr float kHuge = 1e30f;

}  // namespace

void FrameDamage::add(Box b, bool whole) {
  // On whole pixels, as the clip rectangles are.
  b = {std::floor(b.x0), std::floor(b.y0), std::ceil(b.x1), std::ceil(b.y1)};
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
  // Overlapping areas become one where that draws no more than the two would: a box redraws
  // everything in it, so an overlap drawn twice shows the same. Two boxes touching at a corner
  // (the title and a corner button) stay apart. `whole`: every box it touches takes all of it.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes_.size(); ++i) {
      const Box j = joined(b, boxes_[i]);
      if (boxes_[i].overlaps(b) && (whole || j.area() <= b.area() + boxes_[i].area())) {
        b = j;
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  boxes_.push_back(b);
}

bool FrameDamage::match(const std::vector<Shape>& shapes, std::vector<ptrdiff_t>& from) const {
  from.resize(shapes.size());
  if (shapes.size() == last_.size()) {
    for (size_t i = 0; i < shapes.size(); ++i) from[i] = static_cast<ptrdiff_t>(i);
    return true;
  }
  // Something appeared or went (a lid shown for a blink): the others are found by their ids, in
  // the same order, or the lists cannot be told apart.
  std::unordered_map<uint64_t, ptrdiff_t> before;
  for (size_t j = 0; j < last_.size(); ++j)
    if (!before.emplace(last_[j].id, static_cast<ptrdiff_t>(j)).second) return false;
  ptrdiff_t lastFound = -1;
  std::unordered_set<uint64_t> seen;
  for (size_t i = 0; i < shapes.size(); ++i) {
    if (!seen.insert(shapes[i].id).second) return false;
    const auto it = before.find(shapes[i].id);
    from[i] = it == before.end() ? -1 : it->second;
    if (from[i] < 0) continue;
    if (from[i] < lastFound) return false;
    lastFound = from[i];
  }
  return true;
}

void FrameDamage::update(std::vector<Shape> shapes, float screenW, float screenH) {
  boxes_.clear();
  step_ = 0;
  std::vector<ptrdiff_t> from;
  full_ = !valid_ || !match(shapes, from);
  if (!full_) {
    std::vector<char> kept(last_.size(), 0);
    // The opaque parts of the things drawn after this one that stayed as they were: a change
    // wholly under one of them (the mascot's swell under the privacy notice) shows nothing.
    std::vector<Box> covers;
    auto hidden = [&covers](const Box& a, const Box& b) {
      return std::any_of(covers.begin(), covers.end(), [&](const Box& c) { return inside(a, c) && inside(b, c); });
    };
    for (size_t i = shapes.size(); i-- > 0;) {
      if (from[i] < 0) {
        add(shapes[i].box);
        step_ = kHuge;
        continue;
      }
      const Shape& was = last_[static_cast<size_t>(from[i])];
      kept[static_cast<size_t>(from[i])] = 1;
      if (same(shapes[i], was)) {
        if (shapes[i].cover.x1 > shapes[i].cover.x0 && shapes[i].cover.y1 > shapes[i].cover.y0)
          covers.push_back(shapes[i].cover);
        continue;
      }
      const Box &a = was.box, &b = shapes[i].box;
      if (hidden(a, b)) continue;
      const bool moved = shapes[i].look == was.look && shapes[i].clipsExactly == was.clipsExactly;
      const float d =
          std::max({std::fabs(a.x0 - b.x0), std::fabs(a.y0 - b.y0), std::fabs(a.x1 - b.x1), std::fabs(a.y1 - b.y1)});
      // A swell's next step (a picture a step larger, a text a pixel taller) waits like slow motion.
      const bool swelled = shapes[i].swells && was.swells && d <= kSwellWaitPx;
      step_ = std::max(step_, swelled ? 0.0f : moved ? d : kHuge);
      add(a);
      add(b);
    }
    for (size_t j = 0; j < last_.size(); ++j)
      if (!kept[j]) {
        add(last_[j].box);
        step_ = kHuge;
      }
    // A redraw cutting through a picture that does not clip exactly takes the whole picture,
    // which may reach further pictures: until nothing more is reached.
    for (bool grew = !boxes_.empty(); grew;) {
      grew = false;
      for (const Shape& s : shapes) {
        if (s.clipsExactly) continue;
        for (const Box& b : boxes_)
          if (b.overlaps(s.box) && (s.box.x0 < b.x0 || s.box.y0 < b.y0 || s.box.x1 > b.x1 || s.box.y1 > b.y1)) {
            add(s.box, true);
            grew = true;
            break;
          }
      }
    }
    float area = 0;
    for (const Box& b : boxes_) area += b.area();
    full_ = boxes_.size() > kMaxBoxes || area > kMaxShare * screenW * screenH;
  }
  if (full_) {
    boxes_.clear();
    step_ = kHuge;
  }
  next_ = std::move(shapes);
}

void FrameDamage::commit() {
  last_.swap(next_);
  valid_ = true;
}

}  // namespace eng
