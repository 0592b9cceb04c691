// Particle effect files (assets/particles/NAME.json): parsed, then the curves read over a life.
#include "FuzzTarget.h"
#include "platform/render/ParticleEffect.h"

RT_FUZZ_TARGET(particle) {
  fuzz::quietConsole();
  const auto effect = eng::ParticleEffect::parse(fuzz::text(data, size), "particles/FuzzEffect.json");
  if (!effect) return 0;
  volatile float sink = 0;
  for (int i = -1; i <= 11; ++i) {
    const float u = static_cast<float>(i) / 10.0f;
    sink = sink + eng::ParticleEffect::curve(effect->sizeOverLife, u) + eng::ParticleEffect::curve(effect->alphaOverLife, u);
  }
  return 0;
}
