#pragma once
// Easing curves: map linear progress 0..1 to eased progress.

namespace eng {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutBack, OutBounce, InElastic, OutElastic };

/// Default overshoot/amplitude of the elastic and back curves.
constexpr float kDefaultAmplitude = 1.70158f;

/// Eased progress for t in [0, 1]. `amplitude` and `period` shape the elastic
/// curves (a period of 0 means 0.3 of the whole); back uses amplitude as overshoot.
float evaluateEase(Ease ease, float t, float amplitude = kDefaultAmplitude, float period = 0.0f);

/// Parses "Linear", "OutBounce", ...; returns false for an unknown name.
bool parseEase(const char* name, Ease& out);

}  // namespace eng
