#pragma once
// The circle brush's footprint as one span per row, so a stamp touches only painted pixels.
#include <vector>

namespace game {

class CircleFootprint {
 public:
  /// Rebuilds the spans for cells [-size, size) squared within radius² `radiusSq` of the centre.
  void build(int size, int radiusSq);
  /// The size the spans were built for (0 before the first build).
  int size() const { return size_; }
  /// The radius² the spans were built for.
  int radiusSq() const { return radiusSq_; }
  /// Leftmost painted dx of row dy + size (rows run dy = -size .. size - 1).
  int left(int row) const { return left_[static_cast<unsigned>(row)]; }
  /// Rightmost painted dx of that row; below left() when the row paints nothing.
  int right(int row) const { return right_[static_cast<unsigned>(row)]; }

 private:
  int size_ = 0;
  int radiusSq_ = 0;
  std::vector<int> left_;
  std::vector<int> right_;
};

}  // namespace game
