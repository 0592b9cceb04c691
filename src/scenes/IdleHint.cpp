#include "scenes/IdleHint.h"

#include "platform/Engine.h"
#include "platform/motion/Animation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"

namespace game {

RT_REGISTER_COMPONENT(IdleHint)

namespace {
constexpr const char* kTapClip = "IdleHintTap";
}

void IdleHint::readFields(eng::FieldReader& f) { f.read("targets", targets_); }

void IdleHint::start() {
  showing_ = true;
  hide();
}

void IdleHint::point(std::vector<eng::Ref<eng::GameObject>> targets) {
  targets_ = std::move(targets);
  idle_ = 0.0f;
  hide();
}

eng::GameObject* IdleHint::due() const {
  for (const auto& t : targets_) {
    eng::GameObject* o = t.get();
    if (!o || !o->activeInHierarchy()) continue;
    const auto* button = o->get<eng::Button>();
    if (button && button->isActiveAndEnabled() && button->interactable()) return o;
  }
  return nullptr;
}

void IdleHint::update(float dt) {
  const eng::Input& in = engine().input;
  if (in.pointerHeld() || in.pointerWentDown() || in.pointerWentUp()) {
    idle_ = 0.0f;
    hide();
    return;
  }
  idle_ += dt;
  eng::GameObject* target = idle_ >= kIdleSeconds ? due() : nullptr;
  if (!target) {
    hide();
    return;
  }
  // Followed every frame: a target may breathe, slide or be anchored to a moving edge.
  gameObject().setPosition(target->position());
  if (showing_ && shown_.get() == target) return;
  shown_ = *target;
  showing_ = true;
  if (eng::GameObject* hand = gameObject().child(0)) hand->setActive(true);
  if (auto* anim = gameObject().get<eng::Animation>()) anim->play(kTapClip);
}

void IdleHint::hide() {
  if (!showing_) return;
  showing_ = false;
  shown_ = nullptr;
  if (auto* anim = gameObject().get<eng::Animation>()) anim->stop();
  if (eng::GameObject* hand = gameObject().child(0)) hand->setActive(false);
}

}  // namespace game
