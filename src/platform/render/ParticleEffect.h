#pragma once
// A particle effect as read from assets/particles/NAME.json: when and how
// many particles are born, how they move, and how they look over their life.
// Immutable once loaded; the particle library owns it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

struct ParticleEffect {
  enum class Shape { Point, Circle, Cone };

  /// A value drawn uniformly from [min, max] per particle.
  struct Range {
    float min = 0.0f;
    float max = 0.0f;
  };
  struct Burst {
    float time = 0.0f;
    int count = 0;
  };

  float duration = 1.0f;  // of one emission cycle
  bool loop = false;
  float startDelay = 0.0f;
  float rate = 0.0f;  // particles per second through the cycle
  std::vector<Burst> bursts;
  int maxParticles = 100;

  Range lifetime{1.0f, 1.0f};
  Range speed{1.0f, 1.0f};
  Shape shape = Shape::Point;
  float direction = 90.0f;  // cone: degrees, counter-clockwise from +x
  float angle = 30.0f;      // cone: spread either side of the direction
  float radius = 0.0f;      // circle: its radius; cone: half the width of its base
  bool edge = false;        // circle: born on the edge rather than inside
  float gravity = 0.0f;     // downward acceleration, units per second squared
  float drag = 0.0f;        // share of velocity lost per second (exponential)

  Range size{0.3f, 0.3f};  // width in units; the sprite's shape sets the height
  std::vector<float> sizeOverLife;  // multipliers spread evenly over the life
  Range rotation{0.0f, 0.0f};
  Range angularVelocity{0.0f, 0.0f};
  std::vector<Color> colors;  // one picked per particle; empty: white
  std::vector<float> alphaOverLife;
  std::vector<std::string> sprites;  // one picked per particle; empty: plain squares
  bool worldSpace = true;  // false: particles follow the emitter as it moves

  /// Parses a definition file's text; problems are console errors naming
  /// `file`, and a bad field keeps its default. Null when the file is unusable.
  static std::unique_ptr<ParticleEffect> parse(const std::string& text, const std::string& file);
  /// A curve of evenly spaced points at life fraction u (0..1), linear between; 1 when empty.
  static float curve(const std::vector<float>& points, float u);
};

}  // namespace eng
