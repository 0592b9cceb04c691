/*
 * Turns linear progress into eased progress with one closed formula per curve, and maps curve
 * names to enum values. evaluateEase pins both ends before choosing a curve, so a formula that
 * only comes close to 0 or 1 there still starts and ends exactly.
 */
#include "platform/motion/Easing.h"

#include <cmath>
#include <cstring>

namespace eng {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Parabolas of equal steepness, shifted and lifted so that neighbours meet: at t = 1 / 2.75 the
// first gives 1, and the second gives 0.25 + 0.75 = 1.
float outBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// Elastic shape shared by in and out: amplitude below 1 is raised to 1, as
// the curve would otherwise not reach its ends.
void elasticShape(float& amplitude, float& period, float& s) {
  if (period == 0.0f) period = 0.3f;
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    s = period / 4.0f;
  } else {
    // This shift makes amplitude * sin(s * kTwoPi / period) equal 1, which cancels the + 1 of
    // OutElastic at t = 0. For amplitude 1 it comes to period / 4, as above.
    s = period / kTwoPi * std::asin(1.0f / amplitude);
  }
}

}  // namespace

float evaluateEase(Ease ease, float t, float amplitude, float period) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InOutSine: return -0.5f * (std::cos(3.14159265f * t) - 1.0f);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      // Overshoots before settling: with amplitude 1.70158, t = 0.5 already gives about 1.088.
      return u * u * ((amplitude + 1.0f) * u + amplitude) + 1.0f;
    }
    case Ease::OutBounce: return outBounce(t);
    case Ease::InElastic: {
      float s;
      elasticShape(amplitude, period, s);
      const float u = t - 1.0f;
      return -(amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / period));
    }
    case Ease::OutElastic: {
      float s;
      elasticShape(amplitude, period, s);
      return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
    }
  }
  return t;
}

// Names match case-sensitively, and `out` keeps its value when none does.
bool parseEase(const char* name, Ease& out) {
  static const struct {
    const char* name;
    Ease ease;
  } kNames[] = {{"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
                {"InOutQuad", Ease::InOutQuad}, {"InOutSine", Ease::InOutSine}, {"OutBack", Ease::OutBack},
                {"OutBounce", Ease::OutBounce}, {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}};
  for (const auto& n : kNames)
    if (std::strcmp(n.name, name) == 0) {
      out = n.ease;
      return true;
    }
  return false;
}

}  // namespace eng
