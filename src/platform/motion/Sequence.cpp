#include "platform/motion/Sequence.h"

#include "platform/core/Log.h"

namespace eng {

Sequence::Sequence(const GameObject& owner) : ownerObject_(owner.id()), owner_(owner) {}

Sequence::Sequence(const Component& owner) : ownerObject_(owner.gameObject().id()), owner_(owner) {}

std::string Sequence::describe(const GameObject& o) const { return "\"" + o.path() + "\" is gone"; }

std::string Sequence::describe(const Component& c) const {
  return "a component of \"" + c.gameObject().path() + "\" is gone";
}

std::string Sequence::describeObject(uint64_t id, const std::string& unset) const {
  if (id == 0) return unset;
  if (const GameObject* o = resolveObject(id)) return describe(*o);
  return "object #" + std::to_string(id) + " was gone before it began";
}

Sequence::Step& Sequence::add(Kind kind) {
  steps_.push_back({});
  steps_.back().kind = kind;
  steps_.back().needs = needs_;
  return steps_.back();
}

Sequence& Sequence::tween(Ref<GameObject> target, MakeTween make) {
  add(Kind::Tweens).tracks.push_back({target, std::move(make), true, describeObject(target.id())});
  return *this;
}

Sequence& Sequence::with(Ref<GameObject> target, MakeTween make) {
  if (steps_.empty() || steps_.back().kind != Kind::Tweens) {
    logError("Sequence: with() follows a tween step; it runs as a step of its own");
    return tween(target, std::move(make));
  }
  steps_.back().tracks.push_back({target, std::move(make), true, describeObject(target.id())});
  return *this;
}

Sequence& Sequence::launch(Ref<GameObject> target, MakeTween make) {
  add(Kind::Tweens).tracks.push_back({target, std::move(make), false, describeObject(target.id())});
  return *this;
}

Sequence& Sequence::wait(float seconds) {
  add(Kind::Wait).seconds = seconds;
  return *this;
}

Sequence& Sequence::call(std::function<void()> fn) {
  add(Kind::Call).fn = std::move(fn);
  return *this;
}

Sequence& Sequence::play(Ref<Animation> animation, std::string clip) {
  Step& s = add(Kind::Clip);
  s.animation = animation;
  s.name = std::move(clip);
  s.what = describeObject(animation.id());
  return *this;
}

Sequence& Sequence::waitEvent(Ref<Animation> animation, std::string handler) {
  Step& s = add(Kind::Event);
  s.animation = animation;
  s.name = std::move(handler);
  s.what = describeObject(animation.id());
  return *this;
}

Sequence& Sequence::finally(std::function<void()> fn) {
  finally_ = std::move(fn);
  return *this;
}

}  // namespace eng
