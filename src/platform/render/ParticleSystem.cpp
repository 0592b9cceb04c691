#include "platform/render/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/render/ParticleLibrary.h"
#include "platform/render/SpriteAsset.h"
#include "platform/scene/ComponentPrefetch.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace eng {

RT_REGISTER_COMPONENT(ParticleSystem)

namespace {

// A long hitch over a very short looping effect must not stall the frame.
constexpr int kMaxCyclesPerUpdate = 100;

float pick(Random& r, ParticleEffect::Range range) { return r.range(range.min, range.max); }

float largest(Vec2 s) { return std::max(std::fabs(s.x), std::fabs(s.y)); }

// A scene about to load has its effects' pictures made meanwhile.
void prefetchEffect(Engine& engine, const nlohmann::json& fields) {
  if (fields.contains("effect") && fields["effect"].is_string())
    ParticleSystem::prefetch(engine, fields["effect"].get<std::string>());
}

}  // namespace

RT_REGISTER_PREFETCH(ParticleSystem, prefetchEffect)

ParticleSystem::ParticleSystem() {
  raycastTarget_ = false;
  // For buttons and animation events.
  handler("Play", [this] { play(); });
  handler("Stop", [this] { stop(false); });
}

void ParticleSystem::readFields(FieldReader& f) {
  readGraphicFields(f);
  f.read("effect", effectName_);
  f.read("playOnAwake", playOnAwake_);
  if (effectName_.empty()) f.error("\"effect\" should name a file of assets/particles");
}

void ParticleSystem::awake() {
  if (!effect_ && !effectName_.empty()) load();
}

void ParticleSystem::onEnable() {
  if (playOnAwake_) play();
}

void ParticleSystem::prefetch(Engine& engine, const std::string& effect) {
  const ParticleEffect* e = ParticleLibrary::get(effect);
  if (!e) return;
  const float ppu = engine.scenes.pixelsPerUnit();
  for (const auto& path : e->sprites)
    if (const SpriteAsset* s = engine.sprites.find(path)) engine.sprites.prefetch(s, ppu * e->size.max / s->size.x);
}

void ParticleSystem::setEffect(const std::string& name) {
  effectName_ = name;
  load();
}

void ParticleSystem::load() {
  effect_ = ParticleLibrary::get(effectName_);
  sprites_.clear();
  pool_.clear();
  alive_ = 0;
  emitting_ = false;
  if (!effect_) return;
  for (const auto& path : effect_->sprites)
    if (const SpriteAsset* s = engine().sprites.get(path)) sprites_.push_back(s);
  // The pictures are made now, in the background, so the first burst does not wait for them.
  prefetch(engine(), effectName_);
  pool_.resize(static_cast<size_t>(effect_->maxParticles));
}

void ParticleSystem::play() {
  if (!effect_) return;
  emitting_ = true;
  cycleStart_ = true;
  clock_ = -effect_->startDelay;
  rateCarry_ = 0.0f;
}

void ParticleSystem::stop(bool clear) {
  emitting_ = false;
  if (clear) alive_ = 0;
}

void ParticleSystem::update(float) {
  const float dt = engine().time.deltaTime;
  if (!effect_ || dt <= 0.0f) return;
  // Old particles move first, so a particle born this frame is drawn where it was born.
  simulate(dt);
  if (emitting_) advanceEmission(dt);
}

void ParticleSystem::simulate(float dt) {
  const ParticleEffect& e = *effect_;
  const float fall = e.gravity * dt;
  const float keep = e.drag > 0.0f ? std::exp(-e.drag * dt) : 1.0f;
  // Compacts in place, keeping the order, so overlapping particles do not swap.
  int kept = 0;
  for (int i = 0; i < alive_; ++i) {
    Particle p = pool_[i];
    p.age += dt;
    if (p.age >= p.life) continue;
    p.vel.y -= fall;
    p.vel = p.vel * keep;
    p.pos += p.vel * dt;
    p.rot += p.spin * dt;
    pool_[kept++] = p;
  }
  alive_ = kept;
}

void ParticleSystem::advanceEmission(float dt) {
  const ParticleEffect& e = *effect_;
  float prev = clock_;
  clock_ += dt;
  for (int cycle = 0; cycle < kMaxCyclesPerUpdate && clock_ >= 0.0f; ++cycle) {
    const float from = std::max(prev, 0.0f);
    const float to = std::min(clock_, e.duration);
    for (const auto& b : e.bursts)
      if ((cycleStart_ ? b.time >= from : b.time > from) && b.time <= to) emit(b.count);
    cycleStart_ = false;
    rateCarry_ += e.rate * (to - from);
    const int owed = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(owed);
    emit(owed);
    if (clock_ < e.duration) return;
    if (!e.loop) {
      emitting_ = false;
      return;
    }
    clock_ -= e.duration;
    prev = 0.0f;
    cycleStart_ = true;
  }
}

void ParticleSystem::emit(int count) {
  const ParticleEffect& e = *effect_;
  const GameObject& o = gameObject();
  const float turn = o.rotation();
  const float scale = largest(o.lossyScale());
  Random& rnd = engine().random;
  for (int i = 0; i < count && alive_ < static_cast<int>(pool_.size()); ++i) {
    float heading = 0.0f;
    Vec2 at;
    switch (e.shape) {
      case ParticleEffect::Shape::Point: heading = rnd.range(0.0f, 360.0f); break;
      case ParticleEffect::Shape::Circle: {
        heading = rnd.range(0.0f, 360.0f);
        // sqrt: spread evenly over the disc instead of crowding its centre.
        const float r = e.edge ? e.radius : e.radius * std::sqrt(rnd.range(0.0f, 1.0f));
        at = rotate({r, 0.0f}, heading);
        break;
      }
      case ParticleEffect::Shape::Cone:
        heading = e.direction + rnd.range(-e.angle, e.angle);
        at = rotate({0.0f, rnd.range(-e.radius, e.radius)}, e.direction);
        break;
    }
    Particle& p = pool_[alive_++];
    p.vel = rotate({pick(rnd, e.speed), 0.0f}, heading);
    p.pos = at;
    p.rot = pick(rnd, e.rotation);
    p.spin = pick(rnd, e.angularVelocity);
    p.age = 0.0f;
    p.life = pick(rnd, e.lifetime);
    p.size = pick(rnd, e.size);
    p.color = e.colors.empty() ? Color{} : e.colors[rnd.range(0, static_cast<int>(e.colors.size()))];
    p.sprite = static_cast<uint16_t>(sprites_.empty() ? 0 : rnd.range(0, static_cast<int>(sprites_.size())));
    if (e.worldSpace) {
      // Born where the emitter is now; afterwards they no longer follow it.
      p.pos = o.transformPoint(at);
      p.vel = rotate(p.vel, turn);
      p.rot += turn;
      p.size *= scale;
    }
  }
}

void ParticleSystem::collect(DrawList& list) const {
  if (!effect_ || alive_ == 0 || color_.a <= 0.0f) return;
  const ParticleEffect& e = *effect_;
  const GameObject& o = gameObject();
  const bool local = !e.worldSpace;
  const float turn = local ? o.rotation() : 0.0f;
  const float scale = local ? largest(o.lossyScale()) : 1.0f;
  for (int i = 0; i < alive_; ++i) {
    const Particle& p = pool_[i];
    const float u = p.age / p.life;
    const float alpha = ParticleEffect::curve(e.alphaOverLife, u) * p.color.a * color_.a;
    const float w = p.size * ParticleEffect::curve(e.sizeOverLife, u) * scale;
    if (alpha <= 0.0f || w <= 0.0f) continue;
    const SpriteAsset* s = sprites_.empty() ? nullptr : sprites_[p.sprite];
    DrawItem item;
    item.kind = s ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
    item.sprite = s;
    item.order = order_;
    item.center = local ? o.transformPoint(p.pos) : p.pos;
    item.size = s ? Vec2{w, w * s->size.y / s->size.x} : Vec2{w, w};
    item.rotation = p.rot + turn;
    item.color = {p.color.r * color_.r, p.color.g * color_.g, p.color.b * color_.b, alpha};
    list.push(item);
  }
}

}  // namespace eng
