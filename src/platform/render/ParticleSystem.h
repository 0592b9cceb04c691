#pragma once
// Emits, moves and draws the particles of one effect definition, on game
// time, with the engine's seeded random generator. Particles live in a pool
// sized once from the effect's maximum: no allocation while it runs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Graphic.h"
#include "platform/render/ParticleEffect.h"

namespace eng {

struct SpriteAsset;

class ParticleSystem : public Graphic {
  RT_COMPONENT(ParticleSystem)
 public:
  ParticleSystem();
  void readFields(FieldReader& f) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;
  void collect(DrawList& list) const override;
  Vec2 localSize() const override { return {0.0f, 0.0f}; }

  /// Starts emitting from the start of the effect; particles already flying carry on.
  void play();
  /// Stops emitting; `clear` also removes the particles still alive.
  void stop(bool clear = false);
  /// Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || alive_ > 0; }
  int aliveCount() const { return alive_; }
  /// Uses the effect assets/particles/NAME.json (stops what is playing).
  void setEffect(const std::string& name);
  const ParticleEffect* effect() const { return effect_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  /// Starts making the pictures of an effect in the background, at the size its particles are drawn.
  static void prefetch(Engine& engine, const std::string& effect);

 private:
  struct Particle {
    Vec2 pos;  // world, or local to the emitter
    Vec2 vel;
    float rot = 0.0f;
    float spin = 0.0f;
    float age = 0.0f;
    float life = 1.0f;
    float size = 0.0f;
    Color color;
    uint16_t sprite = 0;
  };

  void load();
  void advanceEmission(float dt);
  void simulate(float dt);
  void emit(int count);

  std::string effectName_;
  bool playOnAwake_ = true;
  const ParticleEffect* effect_ = nullptr;
  std::vector<const SpriteAsset*> sprites_;
  std::vector<Particle> pool_;
  int alive_ = 0;
  bool emitting_ = false;
  bool cycleStart_ = false;  // bursts at time 0 of the cycle are still due
  float clock_ = 0.0f;       // seconds into the cycle; negative during the start delay
  float rateCarry_ = 0.0f;   // the fraction of a particle owed by the rate
};

}  // namespace eng
