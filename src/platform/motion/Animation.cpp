#include "platform/motion/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/ClipLibrary.h"
#include "platform/render/Graphic.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIImage.h"

namespace eng {

RT_REGISTER_COMPONENT(Animation)

namespace {

// A long hitch over a very short looping clip must not stall the frame.
constexpr int kMaxCyclesPerUpdate = 100;

using Property = AnimationClip::Property;

bool isColor(Property p) {
  return p == Property::ColorR || p == Property::ColorG || p == Property::ColorB || p == Property::ColorA;
}

// What the property needs on its object, or empty when any object will do.
std::string missingTarget(Property p, const GameObject& o) {
  if (isColor(p) && !o.get<Graphic>()) return "a SpriteRenderer, UIImage or Label";
  if (p == Property::FillAmount && !o.get<UIImage>()) return "a UIImage";
  if (p == Property::Sprite && !o.get<SpriteRenderer>() && !o.get<UIImage>()) return "a SpriteRenderer or UIImage";
  return {};
}

}  // namespace

void Animation::readFields(FieldReader& f) {
  f.read("clips", clips_);
  f.read("defaultClip", defaultClip_);
  f.read("playAutomatically", playAutomatically_);
  float s = speed_;
  f.read("speed", s);
  if (s < 0.0f) f.error("speed should not be negative");
  setSpeed(s);
}

void Animation::awake() {
  // Read every clip now, so a broken file is reported when the scene loads.
  for (const auto& name : clips_) ClipLibrary::get(name);
  if (!defaultClip_.empty()) ClipLibrary::get(defaultClip_);
}

void Animation::start() {
  // A clip played by another component before this start wins over the default.
  if (playAutomatically_ && !defaultClip_.empty() && generation_ == 0) play(defaultClip_);
}

void Animation::play(const std::string& name) {
  const bool known = name == defaultClip_ || std::find(clips_.begin(), clips_.end(), name) != clips_.end();
  const AnimationClip* clip = known ? ClipLibrary::get(name) : nullptr;
  if (!clip) {
    logWarning("Animation on \"" + gameObject().path() + "\": " +
               (known ? "clip \"" + name + "\" could not be loaded" : "no clip \"" + name + "\" among its clips"));
    return;
  }
  clip_ = clip;
  clipName_ = name;
  time_ = 0.0f;
  playing_ = true;
  atStart_ = true;
  ++generation_;
  bind();
  applyPose(0.0f);
}

void Animation::stop() {
  playing_ = false;
  clip_ = nullptr;
  clipName_.clear();
  bindings_.clear();
  ++generation_;
}

void Animation::finish() {
  if (!playing_) return;
  playing_ = false;
  ++generation_;
  if (clip_->loop) return;
  time_ = clip_->length;
  applyPose(time_);
}

void Animation::bind() {
  bindings_.assign(clip_->tracks.size(), {});
  for (size_t i = 0; i < clip_->tracks.size(); ++i) {
    const AnimationClip::Track& t = clip_->tracks[i];
    GameObject* o = t.path.empty() ? &gameObject() : gameObject().find(t.path);
    const std::string where = "Animation on \"" + gameObject().path() + "\", clip \"" + clipName_ + "\" track " +
                              std::to_string(i) + ": ";
    if (!o) {
      logWarning(where + "no object \"" + t.path + "\"");
      continue;
    }
    if (const std::string need = missingTarget(t.property, *o); !need.empty()) {
      logWarning(where + "\"" + o->path() + "\" has no " + need);
      continue;
    }
    bindings_[i].object = o->id();
  }
}

void Animation::applyPose(float t) {
  const uint32_t generation = generation_;
  const AnimationClip* clip = clip_;
  // Showing or hiding an object runs its handlers, which may switch the clip.
  for (size_t i = 0; i < clip->tracks.size() && generation == generation_; ++i) apply(clip->tracks[i], bindings_[i], t);
}

void Animation::apply(const AnimationClip::Track& track, Binding& b, float t) {
  GameObject* o = resolveObject(b.object);
  if (!o) return;
  if (AnimationClip::isStep(track.property)) {
    const size_t k = track.keyAt(t);
    if (k == b.lastKey) return;
    b.lastKey = k;
    const AnimationClip::Key& key = track.keys[k];
    if (track.property == Property::Active) {
      o->setActive(key.value != 0.0f);
      return;
    }
    const SpriteAsset* s = engine().sprites.get(key.sprite);
    if (auto* r = o->get<SpriteRenderer>()) r->setSprite(s);
    else if (auto* img = o->get<UIImage>()) img->setSprite(s);
    return;
  }
  const float v = track.sample(t);
  Vec2 p = o->localPosition();
  Vec2 s = o->localScale();
  switch (track.property) {
    case Property::PositionX: o->setLocalPosition({v, p.y}); return;
    case Property::PositionY: o->setLocalPosition({p.x, v}); return;
    case Property::Rotation: o->setLocalRotation(v); return;
    case Property::ScaleX: o->setLocalScale({v, s.y}); return;
    case Property::ScaleY: o->setLocalScale({s.x, v}); return;
    case Property::FillAmount:
      if (auto* img = o->get<UIImage>()) img->setFillAmount(v);
      return;
    default: break;
  }
  if (auto* g = o->get<Graphic>()) {
    Color c = g->color();
    if (track.property == Property::ColorR) c.r = v;
    if (track.property == Property::ColorG) c.g = v;
    if (track.property == Property::ColorB) c.b = v;
    if (track.property == Property::ColorA) c.a = v;
    g->setColor(c);
  }
}

void Animation::update(float) {
  if (!playing_) return;
  const float dt = engine().time.deltaTime * speed_;
  if (dt <= 0.0f) return;
  const AnimationClip& clip = *clip_;
  const uint32_t generation = generation_;
  float from = time_;
  bool fromIncluded = atStart_;
  atStart_ = false;
  // `end` runs on the clock of the current cycle and may pass the length.
  float end = from + dt;
  if (!clip.loop && end >= clip.length) {
    end = clip.length;
    playing_ = false;
  }
  time_ = clip.loop ? std::fmod(end, clip.length) : end;
  applyPose(time_);
  if (!stillPlaying(generation)) return;
  // Each cycle ends at the length and the next starts at 0: events at both
  // ends fire once per cycle.
  for (int cycle = 0; cycle < kMaxCyclesPerUpdate; ++cycle) {
    if (!fireEvents(clip, from, std::min(end, clip.length), fromIncluded, generation)) return;
    if (!clip.loop || end < clip.length) return;
    end -= clip.length;
    from = 0.0f;
    fromIncluded = true;
  }
}

bool Animation::stillPlaying(uint32_t generation) const { return generation == generation_ && isActiveAndEnabled(); }

bool Animation::fireEvents(const AnimationClip& clip, float from, float to, bool fromIncluded, uint32_t generation) {
  // The library keeps the clip alive even when a handler switches away from it.
  for (const AnimationClip::Event& e : clip.events) {
    if (e.time > to) break;
    if (fromIncluded ? e.time < from : e.time <= from) continue;
    ++fired_[e.handler];
    // Copies: a handler may add or remove components.
    std::vector<Component*> targets;
    for (const auto& c : gameObject().components()) targets.push_back(c.get());
    auto awaited = awaited_.find(e.handler);
    bool handled = awaited != awaited_.end() && awaited->second > 0;
    for (Component* c : targets) {
      if (!stillPlaying(generation)) return false;
      if (!c->removed() && c->callHandler(e.handler, e.arg)) handled = true;
    }
    if (!stillPlaying(generation)) return false;
    if (!handled && std::find(unhandled_.begin(), unhandled_.end(), &e) == unhandled_.end()) {
      unhandled_.push_back(&e);
      logWarning("Animation on \"" + gameObject().path() + "\", clip \"" + clipName_ +
                 "\": no component handles event \"" + e.handler + "\"");
    }
  }
  return true;
}

uint32_t Animation::eventCount(std::string_view handler) const {
  auto it = fired_.find(handler);
  return it == fired_.end() ? 0 : it->second;
}

void Animation::awaitEvent(const std::string& handler, bool waiting) { awaited_[handler] += waiting ? 1 : -1; }

}  // namespace eng
