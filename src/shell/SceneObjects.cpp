#include "shell/SceneObjects.h"

#include "platform/motion/Animation.h"
#include "platform/render/ParticleSystem.h"

namespace game {

void Show(const eng::Ref<eng::GameObject>& object, bool on) {
  if (eng::GameObject* o = object.get()) o->setActive(on);
}

void PlayClip(eng::GameObject* object, const char* clip) {
  if (auto* anim = object ? object->get<eng::Animation>() : nullptr) anim->play(clip);
}

void PlayParticles(const eng::Ref<eng::GameObject>& object, bool on) {
  eng::GameObject* o = object.get();
  auto* ps = o ? o->get<eng::ParticleSystem>() : nullptr;
  if (!ps) return;
  if (on) ps->play();
  else ps->stop();
}

}  // namespace game
